"""Reads the program's own texts out of the resource scripts, so art that shows a
text (a button's caption) says exactly what the resource library says.

    strings(path)             {id: text} of the string tables of a .rc file
    dialog_texts(path, id)    {control id: text} of one dialog template
    caption(text)             a button text as drawn: the access key's "(&X)" and
                              a lone "&" dropped

The scripts are UTF-8 (#pragma code_page(65001)); texts come back as str.
"""
import os
import re

import artlib

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources')
STRINGS_RC = os.path.normpath(os.path.join(RESOURCES, 'strings.rc'))
DIALOGS_RC = os.path.normpath(os.path.join(RESOURCES, 'dialogs.rc'))

_QUOTED = r'"((?:[^"\\]|\\.|"")*)"'
_STRING_LINE = re.compile(r'^\s*(\d+)\s*,?\s*' + _QUOTED + r'\s*$')
_CONTROL_LINE = re.compile(r'^\s*[A-Z]+\s+' + _QUOTED + r'\s*,\s*(\w+)\s*,')
_ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '\\': '\\', '"': '"', 'a': '\a'}


class ResourceTextError(artlib.ArtError):
    pass


def _unquote(body):
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c == '\\' and i + 1 < len(body):
            out.append(_ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        elif c == '"' and body[i + 1:i + 2] == '"':
            out.append('"')
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def _lines(path):
    try:
        with open(path, encoding='utf-8') as f:
            return f.read().splitlines()
    except OSError as e:
        raise ResourceTextError('cannot read the resource script %s: %s' % (path, e.strerror))


def strings(path=STRINGS_RC):
    table, inside = {}, False
    for line in _lines(path):
        word = line.strip()
        if word == 'STRINGTABLE':
            inside = True
        elif inside and word == 'END':
            inside = False
        elif inside:
            m = _STRING_LINE.match(line)
            if m:
                table[int(m.group(1))] = _unquote(m.group(2))
    return table


def string(rid, path=STRINGS_RC):
    table = strings(path)
    if rid not in table:
        raise ResourceTextError('string %d is not in %s' % (rid, path))
    return table[rid]


def dialog_texts(path, dialog_id):
    """The texts of one template's controls by their id as written (a number or a
    name such as IDOK)."""
    head = re.compile(r'^\s*%s\s+DIALOG(EX)?\b' % re.escape(str(dialog_id)))
    texts, state = {}, 'before'
    for line in _lines(path):
        if state == 'before' and head.match(line):
            state = 'header'
        elif state == 'header' and line.strip() == 'BEGIN':
            state = 'body'
        elif state == 'body':
            if line.strip() == 'END':
                return texts
            m = _CONTROL_LINE.match(line)
            if m:
                texts[m.group(2)] = _unquote(m.group(1))
    raise ResourceTextError('dialog %s has no complete template in %s' % (dialog_id, path))


def dialog_text(path, dialog_id, control):
    texts = dialog_texts(path, dialog_id)
    if control not in texts:
        raise ResourceTextError('dialog %s of %s has no text for %s' % (dialog_id, path, control))
    return texts[control]


def caption(text):
    text = re.sub(r'\(&.\)$', '', text)
    return re.sub(r'&(.)', r'\1', text)
