#!/usr/bin/env python3
"""The layer check against small engine trees: each arrow that once ran the wrong way is a fault,
and the sound shapes around it are not."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tools'))
import check_layers  # noqa: E402


def tree(files):
    root = tempfile.mkdtemp()
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as f:
            f.write(''.join(f'#include "{i}"\n' for i in includes))
    return root


class Arrows(unittest.TestCase):
    # Each case: a file and what it includes, and whether the check must refuse it.
    CASES = [
        ('workspace/list_commands.cpp', ['rename/batch_rename_commands.h'], True),
        ('names/chinese_numeral_commands.cpp', ['rename/batch_rename_commands.h'], True),
        ('app/startup_commands.cpp', ['text/page_templates.h'], False),  # app stands above the subsystems
        ('text/find_bar_commands.cpp', ['editor/pane_commands.h'], True),
        ('editor/pane_commands.cpp', ['text/convert_commands.h'], True),
        ('names/title_commands.cpp', ['text/convert_commands.h'], True),
        ('lists/folder_list_commands.cpp', ['text/split.h'], True),
        ('lists/numbered_commands.cpp', ['text/contexts.h'], True),
        ('base/fs.cpp', ['undo/journal.h'], True),
        ('undo/journal.cpp', ['form/form.h'], True),
        ('form/form.cpp', ['workspace/browse.h'], True),
        ('workspace/browse_commands.cpp', ['app/window_commands.h'], True),
        ('text/split.cpp', ['form/form.h'], True),  # a rule file never takes the window
        ('text/split.cpp', ['text/merge_commands.h'], True),
        ('text/split.cpp', ['textkit/split.h', 'undo/rewrite_journal.h', 'base/fs.h'], False),
        ('text/merge_commands.cpp', ['form/form.h', 'workspace/shown_file_commands.h', 'textkit/split.h'], False),
        ('lists/numbered_commands.cpp', ['textkit/contexts.h'], False),
        ('gui/window.cpp', ['base/fs.h'], True),  # no folder outside the layers
    ]

    def test_each_arrow(self):
        for path, includes, refused in self.CASES:
            with self.subTest(path=path, includes=includes):
                faults = check_layers.faults_of(tree({path: includes}))
                self.assertEqual(bool(faults), refused, faults)

    def test_qt_only_in_media_qt(self):
        root = tree({})
        for path, refused in (('media/qt/images.cpp', False), ('media/images.cpp', True), ('form/form.h', True)):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w') as f:
                f.write('#include <QImage>\n')
            faults = check_layers.faults_of(root)
            self.assertEqual(any(path in x for x in faults), refused, faults)

    def test_cycle_between_lower_folders(self):
        # Two folders of one layer can only meet through an arrow each way, which the layer rule
        # already refuses; a cycle is named too.
        faults = check_layers.faults_of(tree({'text/a_commands.cpp': ['editor/b.h'], 'editor/b_commands.cpp': ['text/a.h']}))
        self.assertTrue(any('cycle' in f for f in faults), faults)

    def test_the_engine_as_it_is(self):
        engine = os.path.join(os.path.dirname(__file__), '..', '..', 'src', 'engine')
        self.assertEqual(check_layers.faults_of(engine), [])


if __name__ == '__main__':
    unittest.main()
