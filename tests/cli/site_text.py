#!/usr/bin/env python3
"""Checks a site written by zedo#1.exe --export-html against the issue folder it was built
from: every article's page holds exactly the article's lines as the reader sees them (the
markup gone, code page 437's ô and û for ő and ű), the restricted articles only when asked
for, every section picture as a PNG, the menu's 119 entries, the distribution texts.

  site_text.py SITE-DIR ISSUE-DIR [--restricted]
"""
import html.parser
import os
import sys


class Texts(html.parser.HTMLParser):
    """The text inside <pre>, the list items and the links of a page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pre, self.items, self.links, self.scripts = [], 0, [], 0
        self._in_pre = False

    def handle_starttag(self, tag, attrs):
        if tag == 'pre':
            self._in_pre = True
        elif tag == 'li':
            self.items += 1
        elif tag == 'a':
            self.links.append(dict(attrs).get('href'))
        elif tag == 'script':
            self.scripts += 1

    def handle_endtag(self, tag):
        if tag == 'pre':
            self._in_pre = False

    def handle_data(self, data):
        if self._in_pre:
            self.pre.append(data)


def read_page(path):
    parser = Texts()
    with open(path, encoding='utf-8') as f:
        parser.feed(f.read())
    return parser


def visible(line):
    """A source line as the article window shows it."""
    out, i = [], 0
    while i < len(line):
        c = line[i]
        if c in '⌠⌡':
            i += 1
        elif c in '«»':
            # The marker's first byte is passed over whatever it is, then up to the point.
            i += 2
            while i < len(line) and line[i - 1] != '.':
                i += 1
        else:
            out.append(c)
            i += 1
    return ''.join(out).replace('ő', 'ô').replace('ű', 'û')


def fail(message):
    print('FAIL: ' + message)
    sys.exit(1)


def main():
    site, issue = sys.argv[1], sys.argv[2]
    restricted = '--restricted' in sys.argv[3:]
    with open(os.path.join(issue, 'catalogue'), encoding='utf-8') as f:
        items = [l.rstrip('\n').split('\t') for l in f if l.strip() and not l.startswith('#')]
    if len(items) != 119:
        fail('the catalogue has %d entries' % len(items))
    index = read_page(os.path.join(site, 'index.html'))
    if index.items != 119:
        fail('index.html lists %d entries' % index.items)
    pages = 0
    for n, (kind, ref, title) in enumerate(items, start=1):
        page = os.path.join(site, 'cikk-%d.html' % n)
        if kind == 'P':
            continue
        with open(os.path.join(issue, ref), encoding='utf-8') as f:
            lines = f.read().split('\n')
        if lines and lines[-1] == '':
            lines.pop()
        shown = kind in 'CR' or (kind == 'B' and restricted)
        if not shown:
            if os.path.exists(page) or 'cikk-%d.html' % n in index.links:
                fail('restricted article %d (%s) is in the site' % (n, ref))
            continue
        text = ''.join(read_page(page).pre)
        want = ''.join(visible(l) + '\n' for l in lines)
        if text != want:
            got, exp = text.split('\n'), want.split('\n')
            at = next((i for i, (a, b) in enumerate(zip(got, exp)) if a != b), min(len(got), len(exp)))
            fail('%s: line %d is %r, the article has %r' % (page, at + 1, got[at:at + 1], exp[at:at + 1]))
        pages += 1
    pictures = [h for h in index.links if h and h.endswith('.png')]
    if len(pictures) != 15:
        fail('index.html links %d section pictures' % len(pictures))
    for png in pictures:
        with open(os.path.join(site, png), 'rb') as f:
            if f.read(8) != b'\x89PNG\r\n\x1a\n':
                fail(png + ' is not a PNG')
    for name in ('file_id.diz', 'hello!.txt'):
        with open(os.path.join(issue, name), encoding='utf-8') as f:
            want = f.read().replace('ő', 'ô').replace('ű', 'û').rstrip() + '\n'
        with open(os.path.join(site, name), encoding='utf-8') as f:
            if f.read() != want:
                fail(name + ' differs from the issue\'s')
    for name in os.listdir(site):
        if name.endswith('.html') and read_page(os.path.join(site, name)).scripts:
            fail(name + ' has a script')
    print('ok: %d article pages equal to their articles%s' % (pages, ', the restricted ones too' if restricted else ''))


main()
