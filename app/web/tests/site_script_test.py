#!/usr/bin/env python3
"""The program's bytes as the page's script carries them: each string literal
that write_site_script.py writes, run by node as a strict script, has the
bytes as its characters' codes, and holds nothing that an HTML script element
would change (NUL) or be ended by ('<').

    site_script_test.py NODE [NODE_ARGUMENTS...]"""

import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from write_site_script import js_string  # noqa: E402
from without_comments import without_style_comments  # noqa: E402

NODE = sys.argv[1:]

BYTES = {
    "every byte": bytes(range(256)),
    "NUL before a digit, where \\0 would be an octal escape": b"\x001\x009\x00\x00",
    "NUL last": b"a\x00",
    "the end of a script element": b"</script><!--<script>",
    "quote, backslash, line breaks": b'"\\\n\r\\"',
    "bytes from 0x80 on": bytes(range(0x80, 0x100)) * 2,
    "nothing": b"",
}


class ProgramText(unittest.TestCase):
    def test_each_literal_is_its_bytes_in_strict_javascript(self):
        literals = {name: js_string(data) for name, data in BYTES.items()}
        script = '"use strict";\nconsole.log(JSON.stringify({' + ",".join(
            f"{json.dumps(name)}: Array.from({literal}, c => c.charCodeAt(0))"
            for name, literal in literals.items()) + "}));\n"
        result = subprocess.run([*NODE, "-"], input=script.encode("utf-8"),
                                capture_output=True, check=True)
        codes = json.loads(result.stdout)
        for name, data in BYTES.items():
            with self.subTest(name):
                self.assertEqual(codes[name], list(data))
                self.assertNotIn("\0", literals[name])
                self.assertNotIn("<", literals[name])


class StyleComments(unittest.TestCase):
    def test_comments_and_empty_lines_go(self):
        self.assertEqual(without_style_comments("/* a\n   b */\nmain {\n}\n\n/* c */\np {\n}\n"),
                         "main {\n}\np {\n}\n")

    def test_a_comment_beside_a_rule_stops_it(self):
        for style in ("main { margin: 0; /* none */ }\n",
                      "/* the client area */ main {\n}\n/* the labels */\n.Label {\n}\n"):
            with self.subTest(style), self.assertRaises(SystemExit):
                without_style_comments(style)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
