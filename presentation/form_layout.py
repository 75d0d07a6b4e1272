#!/usr/bin/env python3
"""Reads the window's form (a Qt Designer .ui file) into plain data and writes
it out for the front ends that do not load the form themselves.

    form_layout.py --cpp OUT.h FORM.ui     C++ tables of FormLayout.h's types
    form_layout.py --html OUT.html --template PAGE.html.in --css OUT.css FORM.ui
                                           a web page's controls and their style

The form is the one place where the window's geometry, texts, fonts and the
binding of its button are kept; this reader knows just the parts of the .ui
format that the form uses, and stops with a clear message on anything else,
so a change to the form can never be dropped silently.
"""

import argparse
import html
import re
import string
import sys
import xml.etree.ElementTree as ET
from dataclasses import dataclass

# The controls the form may hold, by their Qt class.
CONTROL_CLASSES = {"QLabel": "Label", "QPushButton": "Button"}
# The frame around a sizeable window's client area as Windows draws it at
# 96 dpi, in pixels: the border on each side and the caption (title bar). The
# form's clientSize is its outerBounds less this frame.
FRAME_BORDER = 4
FRAME_CAPTION = 23


class FormError(Exception):
    pass


@dataclass
class Rect:
    left: int
    top: int
    width: int
    height: int


@dataclass
class Font:
    face: str
    height: int  # character height in pixels, internal leading excluded


@dataclass
class Control:
    name: str
    kind: str  # a value of CONTROL_CLASSES
    bounds: Rect
    caption: str
    font: Font
    description: str
    buddy: str
    tab_stop: bool
    on_click: str


@dataclass
class Size:
    width: int
    height: int


@dataclass
class Form:
    name: str
    caption: str
    outer_bounds: Rect
    client_size: Size
    font: Font
    controls: list


def _rect(element):
    values = {child.tag: int(child.text) for child in element}
    try:
        return Rect(values["x"], values["y"], values["width"], values["height"])
    except KeyError as missing:
        raise FormError(f"a rect without {missing}") from None


def _size(element):
    values = {child.tag: int(child.text) for child in element}
    try:
        return Size(values["width"], values["height"])
    except KeyError as missing:
        raise FormError(f"a size without {missing}") from None


def _properties(widget):
    return {p.get("name"): p[0] for p in widget.findall("property")}


def _fonts(style_sheet):
    """The font of each selector in the form's style sheet, which the form
    uses for its fonts: rules of the shape `A, B { font: 13px "Arial"; }`."""
    fonts = {}
    for selectors, body in re.findall(r"([^{}]+)\{([^}]*)\}", style_sheet):
        match = re.search(r'font:\s*(\d+)px\s+"([^"]+)"', body)
        if not match:
            continue
        for selector in selectors.split(","):
            fonts[selector.strip()] = Font(match.group(2), int(match.group(1)))
    return fonts


def read_form(path):
    root = ET.parse(path).getroot()
    window = root.find("widget")
    if window is None:
        raise FormError("the form has no window")
    name = window.get("name")
    properties = _properties(window)
    for required in ("outerBounds", "clientSize", "windowTitle", "styleSheet"):
        if required not in properties:
            raise FormError(f"the window has no {required}")
    fonts = _fonts(properties["styleSheet"].text or "")

    def font_for(selector):
        if selector not in fonts:
            raise FormError(f"the style sheet gives no font for {selector}")
        return fonts[selector]

    tab_stops = [t.text for t in root.findall("tabstops/tabstop")]
    clicks = {}
    for connection in root.findall("connections/connection"):
        if connection.findtext("signal") == "clicked()" and connection.findtext("receiver") == name:
            clicks[connection.findtext("sender")] = connection.findtext("slot").removesuffix("()")

    controls = []
    for widget in window.findall("widget"):
        qt_class = widget.get("class")
        if qt_class not in CONTROL_CLASSES:
            raise FormError(f"{widget.get('name')}: no front end knows a {qt_class}")
        p = _properties(widget)
        if "geometry" not in p or "text" not in p:
            raise FormError(f"{widget.get('name')} has no geometry or no text")
        controls.append(
            Control(
                name=widget.get("name"),
                kind=CONTROL_CLASSES[qt_class],
                bounds=_rect(p["geometry"]),
                caption=p["text"].text or "",
                font=font_for(qt_class),
                description=p["accessibleDescription"].text if "accessibleDescription" in p else "",
                buddy=p["buddy"].text if "buddy" in p else "",
                tab_stop=widget.get("name") in tab_stops,
                on_click=clicks.get(widget.get("name"), ""),
            )
        )
    labels = {c.name for c in controls if c.kind == "Label"}
    for c in controls:
        if c.buddy and c.buddy not in labels:
            raise FormError(f"{c.name}: its buddy {c.buddy} is no label of the form")
    outer_bounds = _rect(properties["outerBounds"])
    client_size = _size(properties["clientSize"])
    framed = Size(outer_bounds.width - 2 * FRAME_BORDER,
                  outer_bounds.height - 2 * FRAME_BORDER - FRAME_CAPTION)
    if client_size != framed:
        raise FormError(f"its clientSize {client_size.width}x{client_size.height} is not its "
                        f"outerBounds less the frame, {framed.width}x{framed.height}")
    return Form(
        name=name,
        caption=properties["windowTitle"].text or "",
        outer_bounds=outer_bounds,
        client_size=client_size,
        font=font_for("#" + name),
        controls=controls,
    )


def reading_order(form):
    """The form's controls in the order a screen reader reads them: the form's
    order, but for a label that is a caption's buddy, which comes right after
    its caption, wherever the two stand on screen. As pairs: (caption, its
    buddy) for a caption, (control, None) for any other control."""
    by_name = {c.name: c for c in form.controls}
    captioned = {c.buddy for c in form.controls if c.buddy}
    return [(c, by_name[c.buddy] if c.buddy else None)
            for c in form.controls if c.name not in captioned]


def _cpp_string(text):
    # Octal escapes for anything outside printable ASCII: they end after three
    # digits, so the character that follows can never be read into them.
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def _cpp_rect(r):
    return f"{{{r.left}, {r.top}, {r.width}, {r.height}}}"


def _cpp_font(f):
    return f"{{{_cpp_string(f.face)}, {f.height}}}"


def write_cpp(form, source_name):
    lines = [
        f"// Generated by form_layout.py from {source_name}: edit the form, not this file.",
        "#pragma once",
        "",
        '#include "FormLayout.h"',
        "",
        "#include <cstddef>",
        "",
        "namespace Unit1Layout {",
        "",
        f"inline constexpr TFormLayout {form.name}{{{_cpp_string(form.name)}, "
        f"{_cpp_string(form.caption)}, {_cpp_rect(form.outer_bounds)}, {_cpp_font(form.font)}}};",
        "",
        "// In the form's order.",
        "inline constexpr TControlLayout Controls[]{",
    ]
    for c in form.controls:
        lines.append(
            f"    {{{_cpp_string(c.name)}, TControlClass::{c.kind}, {_cpp_rect(c.bounds)}, "
            f"{_cpp_string(c.caption)}, {_cpp_font(c.font)}, {_cpp_string(c.description)}, "
            f"{_cpp_string(c.buddy)}, {'true' if c.tab_stop else 'false'}, "
            f"{_cpp_string(c.on_click)}}},"
        )
    index = {c.name: i for i, c in enumerate(form.controls)}
    order = [index[c.name] for pair in reading_order(form) for c in pair if c]
    lines += [
        "};",
        "",
        "// Indices into Controls in reading order (form_layout.py's reading_order), the",
        "// order for assistive technology.",
        f"inline constexpr std::size_t ReadingOrder[]{{{', '.join(map(str, order))}}};",
        "",
        "} // namespace Unit1Layout",
        "",
    ]
    return "\n".join(lines)


def _css_font(f):
    # The form's face first; a page maps it to a font it has (@font-face local()).
    return f'{f.height}px "{f.face}", sans-serif'


def write_css(form, source_name):
    # A page has no frame: the client area is the form's.
    client = form.client_size
    lines = [
        f"/* Generated by form_layout.py from {source_name}: edit the form, not this file. */",
        f"#{form.name} {{ width: {client.width}px; height: {client.height}px; "
        f"font: {_css_font(form.font)}; }}",
    ]
    for c in form.controls:
        b = c.bounds
        # A label's width follows its text from its left edge, so it has none here.
        width = "" if c.kind == "Label" else f" width: {b.width}px;"
        lines.append(
            f"#{c.name} {{ left: {b.left}px; top: {b.top}px;{width} height: {b.height}px; "
            f"font: {_css_font(c.font)}; }}"
        )
    return "\n".join(lines) + "\n"


def _html_control(c, element="span"):
    attributes = f'id="{c.name}" class="{c.kind}"'
    text = html.escape(c.caption)
    if c.kind == "Label":
        return f"<{element} {attributes}>{text}</{element}>"
    # A button that runs a handler stays disabled until the program is there to run it.
    if c.on_click:
        attributes += " disabled"
    if not c.tab_stop:
        attributes += ' tabindex="-1"'
    return f'<button {attributes} type="button">{text}</button>'


def _html_controls(form):
    """An element for each control, in reading order (reading_order): a page
    is read in the order of its elements, wherever they stand on screen. Each
    caption and its label are a name-value group of one description list,
    which stands at the place of the first caption. (A value labelled by its
    caption as well, with aria-labelledby, is read by its caption's text in
    place of its own by Orca 48 in Firefox.) Every control is placed
    absolutely, so the grouping moves nothing on screen."""
    lines, in_list = [], False
    for control, value in reading_order(form):
        if value and not in_list:
            lines.append("<dl>")
        elif not value and in_list:
            lines.append("</dl>")
        in_list = bool(value)
        if value:
            lines.append(f"<div>{_html_control(control, 'dt')}{_html_control(value, 'dd')}</div>")
        else:
            lines.append(_html_control(control))
    if in_list:
        lines.append("</dl>")
    return "\n".join(lines)


def write_html(form, template):
    """The page template with $caption (the window's caption), $form (its name,
    the client area's id) and $controls (an element for each control, its id
    the control's name: _html_controls) filled in."""
    return string.Template(template).substitute(
        caption=html.escape(form.caption), form=form.name, controls=_html_controls(form)
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cpp", metavar="OUT.h", help="write C++ tables")
    parser.add_argument("--html", metavar="OUT.html", help="write a web page from --template")
    parser.add_argument("--template", metavar="PAGE.html.in", help="the page around the controls")
    parser.add_argument("--css", metavar="OUT.css", help="write the controls' style for the page")
    parser.add_argument("form", metavar="FORM.ui")
    args = parser.parse_args()
    if not (args.cpp or args.html or args.css):
        parser.error("nothing to write: give --cpp, --html or --css")
    if bool(args.html) != bool(args.template):
        parser.error("--html and --template go together")
    try:
        form = read_form(args.form)
    except (FormError, ET.ParseError, ValueError) as error:
        sys.exit(f"form_layout.py: {args.form}: {error}")
    source_name = args.form.rsplit("/", 1)[-1]
    outputs = []
    if args.cpp:
        outputs.append((args.cpp, write_cpp(form, source_name)))
    if args.css:
        outputs.append((args.css, write_css(form, source_name)))
    if args.html:
        with open(args.template, encoding="utf-8") as template:
            try:
                outputs.append((args.html, write_html(form, template.read())))
            except (KeyError, ValueError) as error:
                sys.exit(f"form_layout.py: {args.template}: unknown or malformed placeholder {error}")
    for path, text in outputs:
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
