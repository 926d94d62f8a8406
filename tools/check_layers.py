#!/usr/bin/env python3
"""Checks the engine's layers from the #include lines of every file; prints each fault, exits 1 on any.

The layers, lowest first; a file may include its own folder and the layers below its own:
  base/       system and encoding pieces: fs, names on disk, INI, conversions, the safe walk
  undo/       the undo mechanisms: rename and move journals, rewrite journal, trash, protected folders
  textkit/    text rules more than one subsystem uses (HTML to text, hard lines, marked pieces)
  form/       the model of the window: controls, ports, progress, TForm1, the command map
  workspace/  browsing, list commands, the file the editor shows
  rename/ names/ text/ editor/ media/ lists/
              the subsystems, side by side: none includes another; one reaches another's
              command only through the command map (RunHandler)
  app/        start-up and shut-down, the desktop entry, the scripted ports
Within a subsystem, rule files (every file not named *_commands) hold plain functions over
bytes, names and options: they include base/, undo/, textkit/ and their own folder, never the
form, the workspace, app/ or a *_commands header.
Qt appears only under media/qt/.
The folder graph of all includes has no cycle.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
LAYERS = [['base'], ['undo'], ['textkit'], ['form'], ['workspace'],
          ['rename', 'names', 'text', 'editor', 'media', 'lists'], ['app']]
LAYER = {folder: i for i, group in enumerate(LAYERS) for folder in group}
SUBSYSTEMS = set(LAYERS[5])
RULE_FILE_REACH = {'base', 'undo', 'textkit'}


def is_commands(path):
    return os.path.splitext(os.path.basename(path))[0].endswith('_commands')


def faults_of(root):
    faults = []
    edges = {}
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp', '.inc')):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            folder = rel.split(os.sep)[0]
            if folder not in LAYER:
                faults.append(f'{rel}: folder "{folder}" is in no layer')
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for kind, inc in INCLUDE.findall(text):
                if kind == '<':
                    if re.match(r'Q[A-Z]|Qt', inc) and not rel.startswith(os.path.join('media', 'qt') + os.sep):
                        faults.append(f'{rel}: Qt header <{inc}> outside media/qt/')
                    continue
                target = inc.split('/')[0] if '/' in inc else folder
                rule_file = folder in SUBSYSTEMS and not is_commands(rel)
                if rule_file and is_commands(inc):
                    faults.append(f'{rel}: rule file includes "{inc}" (only *_commands files may)')
                    continue
                if target == folder:
                    continue
                edges.setdefault(folder, set()).add(target)
                if target not in LAYER:
                    faults.append(f'{rel}: includes "{inc}" from outside the engine')
                elif LAYER[target] > LAYER[folder]:
                    faults.append(f'{rel}: includes "{inc}" from a higher layer')
                elif LAYER[target] == LAYER[folder]:
                    faults.append(f'{rel}: includes "{inc}" of another subsystem (reach it through the command map)')
                elif rule_file and target not in RULE_FILE_REACH:
                    faults.append(f'{rel}: rule file includes "{inc}" (only *_commands files may)')
    cycle = find_cycle(edges)
    if cycle:
        faults.append('include cycle between folders: ' + ' -> '.join(cycle))
    return faults


def find_cycle(edges):
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                c = visit(m)
                if c:
                    return c
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(edges):
        if n not in state:
            c = visit(n)
            if c:
                return c
    return None


def main(root):
    faults = faults_of(root)
    for f in faults:
        print(f)
    if faults:
        return 1
    print('layers: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src', 'engine')))
