#!/usr/bin/env python3
"""Checks the engine's layers from its #include lines; prints each fault and exits 1 on any.

  base/       includes base/ only.
  app/        includes base/ and app/ (its *_commands files: anything).
  rule files  (every other file of a subsystem folder) include base/ and their own folder:
              never app/, another subsystem, nor a *_commands header.
  *_commands  files (handlers, and procedures that take the window) may include anything.
  Qt          only under media/qt/.
The folder graph of rule-file includes, and of header includes, has no cycle.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)


def is_commands(path):
    return os.path.splitext(os.path.basename(path))[0].endswith('_commands')


def main(root):
    faults = []
    rule_edges, header_edges = {}, {}
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp', '.inc')):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            folder = rel.split(os.sep)[0]
            text = open(path, encoding='utf-8', errors='replace').read()
            for kind, inc in INCLUDE.findall(text):
                if kind == '<':
                    if re.match(r'Q[A-Z]|Qt', inc) and not rel.startswith(os.path.join('media', 'qt') + os.sep):
                        faults.append(f'{rel}: Qt header <{inc}> outside media/qt/')
                    continue
                target = inc.split('/')[0] if '/' in inc else folder
                if folder == 'base' and target != 'base':
                    faults.append(f'{rel}: base includes "{inc}"')
                    continue
                if is_commands(rel):
                    if name.endswith('.h') and target != folder:
                        header_edges.setdefault(folder, set()).add(target)
                    continue
                if folder == 'app':
                    if target not in ('app', 'base'):
                        faults.append(f'{rel}: app includes "{inc}" (only *_commands files may)')
                    continue
                if target == 'app' or is_commands(inc):
                    faults.append(f'{rel}: rule file includes "{inc}" (only *_commands files may)')
                    continue
                if target not in (folder, 'base'):
                    faults.append(f'{rel}: rule file reaches into "{inc}" (only *_commands files may)')
                    continue
                if target != folder:
                    rule_edges.setdefault(folder, set()).add(target)
                    if name.endswith('.h'):
                        header_edges.setdefault(folder, set()).add(target)
    for label, edges in (('rule files', rule_edges), ('headers', header_edges)):
        cycle = find_cycle(edges)
        if cycle:
            faults.append(f'include cycle between folders ({label}): ' + ' -> '.join(cycle))
    for f in faults:
        print(f)
    if faults:
        return 1
    print('layers: ok')
    return 0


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


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src', 'engine')))
