#!/usr/bin/python3
"""Reads the program's window through the desktop's accessibility bus.

    accessible.py labels              the text of every label, one a line
    accessible.py where GROUP ITEM    the screen point "X Y" at the middle of the radio
                                      button ITEM of the group box GROUP, to click on
    accessible.py checked GROUP       the checked radio buttons of the group box GROUP
    accessible.py spins               the text of every spin box, one a line, in window order
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def nodes(node, parent_name=""):
    """Every accessible object under `node`, with the name of its parent."""
    yield node, parent_name
    name = node.get_name()
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child, name)


def program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Tolvara":
            return app
    sys.exit("the program is not on the accessibility bus")


def main():
    if sys.argv[1:] == ["labels"]:
        for node, _ in nodes(program()):
            if node.get_role() == Atspi.Role.LABEL:
                print(node.get_name())
        return
    if len(sys.argv) == 4 and sys.argv[1] == "where":
        group, item = sys.argv[2], sys.argv[3]
        for node, parent in nodes(program()):
            if node.get_role() == Atspi.Role.RADIO_BUTTON and node.get_name() == item and parent == group:
                box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
                print(box.x + box.width // 2, box.y + box.height // 2)
                return
        sys.exit(f"no radio button {item!r} in {group!r}")
    if len(sys.argv) == 3 and sys.argv[1] == "checked":
        for node, parent in nodes(program()):
            if (node.get_role() == Atspi.Role.RADIO_BUTTON and parent == sys.argv[2]
                    and node.get_state_set().contains(Atspi.StateType.CHECKED)):
                print(node.get_name())
        return
    if sys.argv[1:] == ["spins"]:
        for node, _ in nodes(program()):
            if node.get_role() == Atspi.Role.SPIN_BUTTON:
                print(Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node)))
        return
    sys.exit(__doc__)


if __name__ == "__main__":
    main()
