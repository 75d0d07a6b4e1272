#!/usr/bin/env python3
"""The form reader's checks of the window's own properties: the form as it is
reads, and a clientSize that is not the outer bounds less Windows' frame stops
it with a message that says so."""

import os
import sys
import tempfile
import unittest

PRESENTATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, PRESENTATION)
import form_layout  # noqa: E402

FORM = os.path.join(PRESENTATION, "Unit1.ui")


def read_with(original, replacement):
    """The form read with one of its texts replaced."""
    with open(FORM, encoding="utf-8") as form:
        text = form.read()
    assert original in text, original
    with tempfile.NamedTemporaryFile("w", suffix=".ui", encoding="utf-8", delete=False) as changed:
        changed.write(text.replace(original, replacement))
    try:
        return form_layout.read_form(changed.name)
    finally:
        os.unlink(changed.name)


class ClientSize(unittest.TestCase):
    def test_the_form_reads(self):
        form = form_layout.read_form(FORM)
        self.assertEqual((form.client_size.width, form.client_size.height), (320, 177))

    def test_a_client_size_that_disagrees_with_the_outer_bounds_stops_the_reader(self):
        for original, replacement in (
                ("<width>320</width><height>177</height>", "<width>320</width><height>176</height>"),
                ("<width>320</width><height>177</height>", "<width>321</width><height>177</height>"),
                ("<width>328</width><height>208</height>", "<width>328</width><height>200</height>")):
            with self.subTest(replacement):
                with self.assertRaisesRegex(form_layout.FormError, "clientSize .* outerBounds"):
                    read_with(original, replacement)


if __name__ == "__main__":
    unittest.main()
