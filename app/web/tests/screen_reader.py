#!/usr/bin/env python3
"""The installed page with a real screen reader, Orca, as a blind user meets
it in Chromium or Firefox: Orca starts first, the browser opens the page with
its accessibility bridge on, Tab goes to GO, Space and then Enter press it,
and the page is read from its top (Orca's Say All). Run on an X display with a
window manager (tools/testing/with-x --wm).

    screen_reader.py --browser chromium|firefox --site DIR
                                    (tools/testing on PYTHONPATH, for orca_session.py)

It also reads the page's accessibility tree: each value the description of
its caption, and one level-one heading.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

import pyatspi

from orca_session import Orca, stop, wait_until

SOURCE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(SOURCE, "..", "..", "..", "tools", "testing", "serve-web.mjs")
MESSAGE = "A (0.59 , 0.348), B (1.41 , -0.348), shortest distance 1.076"
# Each caption and the value it labels, as the page shows them after GO.
CAPTIONED = {"shortest distance": "1.076", "A": "(0.59 , 0.348)", "B": "(1.41 , -0.348)"}
# The page's heading and everything the form shows after GO, in the order the
# page is read.
TEXTS = ["Closest Points", "y=x^2", "y=-(x-2)^2", "shortest distance", "1.076", "A", "(0.59 , 0.348)",
         "B", "(1.41 , -0.348)", "GO"]


def browser_command(browser, profile, url):
    if browser == "chromium":
        # Chromium's accessibility tree is built for the renderer only when
        # asked; as root it runs only without its sandbox.
        command = ["chromium", "--force-renderer-accessibility", "--no-first-run",
                   "--disable-gpu", "--disable-quic", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--lang=en-US",
                   f"--user-data-dir={profile}", url]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        return command, {}
    # A new profile with no first-run pages, which would open tabs of their own.
    with open(os.path.join(profile, "user.js"), "w") as prefs:
        for name, value in (("browser.aboutwelcome.enabled", "false"),
                            ("browser.shell.checkDefaultBrowser", "false"),
                            ("browser.startup.homepage_override.mstone", '"ignore"'),
                            ("startup.homepage_welcome_url", '""'),
                            ("datareporting.policy.dataSubmissionEnabled", "false"),
                            ("datareporting.policy.firstRunURL", '""'),
                            ("browser.newtabpage.enabled", "false"),
                            ("intl.locale.requested", '"en-US"')):
            prefs.write(f'user_pref("{name}", {value});\n')
    return ["firefox-esr", "--no-remote", "--profile", profile, url], {"GNOME_ACCESSIBILITY": "1"}


def page_document():
    """The page's document in the browser, once the form is there."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for document in pyatspi.findAllDescendants(
                app, lambda o: o.getRole() == pyatspi.ROLE_DOCUMENT_WEB and o.name == "Form1"):
            return document
    return None


def descendants(document, role):
    return pyatspi.findAllDescendants(document, lambda o: o.getRole() == role)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def captioned_values(document):
    """(caption, value) for each description term of the page and the text
    that follows it in the tree, its description."""
    found = set()
    for term in descendants(document, pyatspi.ROLE_DESCRIPTION_TERM):
        parent, index = term.parent, term.getIndexInParent()
        if index + 1 < parent.childCount:
            found.add((text_of(term), text_of(parent.getChildAtIndex(index + 1))))
    return found


def xdotool_key(key):
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)


def page_texts_in(spoken):
    """The lines of what Orca said that are the form's texts, in order: the
    role names and other words Orca says between them left out."""
    lines = (line.strip().rstrip(".") for line in spoken)
    return [line for line in lines if line in TEXTS]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--browser", choices=("chromium", "firefox"), required=True)
    parser.add_argument("--site", required=True)
    options = parser.parse_args()
    # Ended from outside (a time limit): leave nothing behind.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))

    profile = tempfile.mkdtemp(prefix="browser-profile-")
    orca = server = browser = None
    try:
        orca = Orca()
        log, said = orca.log, orca.said
        server = subprocess.Popen(["node", SERVER, options.site], stdout=subprocess.PIPE, text=True)
        address = re.search(r"http://\S+", server.stdout.readline()).group(0).rstrip("/")
        command, env = browser_command(options.browser, profile, address + "/index.html")
        browser = subprocess.Popen(command, env={**os.environ, **env},
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        document = wait_until("the page on the accessibility bus", page_document)
        go = wait_until("GO enabled", lambda: next(
            (b for b in descendants(document, pyatspi.ROLE_PUSH_BUTTON)
             if b.name == "GO" and b.getState().contains(pyatspi.STATE_ENABLED)), None))
        wait_until("Orca to have loaded the page", lambda: said("Finished loading Form1"))

        headings = [(h.name, h.getAttributes()) for h in descendants(document, pyatspi.ROLE_HEADING)]
        assert [name for name, _ in headings] == ["Closest Points"] and \
            "level:1" in headings[0][1], f"headings: {headings}"

        start = len(log.lines())
        xdotool_key("Tab")
        # Orca 43 names GO's role "push button"; later versions say "button".
        wait_until("Orca to say GO after Tab",
                   lambda: said("GO push button", start) or said("GO button", start))
        assert go.getState().contains(pyatspi.STATE_FOCUSED), "Tab did not focus GO"
        print("Tab:", log.spoken(start))

        for key in ("space", "Return"):
            start = len(log.lines())
            xdotool_key(key)
            wait_until(f"Orca to speak the results after {key}", lambda: said(MESSAGE, start))
            print(f"{key}:", log.spoken(start))
        assert captioned_values(document) == set(CAPTIONED.items()), captioned_values(document)

        # Say All from the top of the page, until it has read GO.
        start = len(log.lines())
        xdotool_key("ctrl+Home")
        wait_until("Orca at the top of the page", lambda: said(TEXTS[0], start))
        orca.forget_generated_speech()
        start = len(log.lines())
        xdotool_key("KP_Add")
        wait_until("Orca to read the page to GO", lambda: "GO" in page_texts_in(log.spoken(start)))
        read = page_texts_in(log.spoken(start))
        print("Say All:", log.spoken(start))
        assert read == TEXTS, f"read in this order: {read}"
    except AssertionError:
        if orca is not None:
            print("Orca said:", *orca.log.spoken(), sep="\n  ", file=sys.stderr)
        raise
    finally:
        stop(browser)
        stop(server)
        if orca is not None:
            orca.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
