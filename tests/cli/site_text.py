#!/usr/bin/env python3
"""Checks a site written by zedo#1.exe --export-html against the issue folder it was built
from: every article's page holds exactly the article's lines as the reader sees them (the
markup gone, code page 437's ô and û for ő and ű), each line's text in the colours its
markers give it, the colours those of the main palette (zv_alap6.gif's table as the 6-bit
DAC shows it), the restricted articles only when asked for, every section picture as a PNG,
the menu's 119 entries, the distribution texts.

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
        self.colours = [set()]  # per line of the <pre>, the colour classes its text is in
        self._in_pre = False
        self._spans = []

    def handle_starttag(self, tag, attrs):
        if tag == 'span':
            self._spans.append(dict(attrs).get('class', ''))
        if tag == 'pre':
            self._in_pre = True
        elif tag == 'li':
            self.items += 1
        elif tag == 'a':
            self.links.append(dict(attrs).get('href'))
        elif tag == 'script':
            self.scripts += 1

    def handle_endtag(self, tag):
        if tag == 'span':
            self._spans.pop()
        if tag == 'pre':
            self._in_pre = False

    def handle_data(self, data):
        if self._in_pre:
            self.pre.append(data)
            for k, part in enumerate(data.split('\n')):
                if k:
                    self.colours.append(set())
                if part and self._spans:
                    self.colours[-1].add(self._spans[-1])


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


def colours(line):
    """The palette colours a source line's text is drawn in, besides the normal one."""
    found, colour, i = set(), 254, 0
    while i < len(line):
        c = line[i]
        if c in '⌠⌡':
            colour = 246 if c == '⌠' else 254
            i += 1
        elif c in '«»':
            start = i + 1
            i += 2
            while i < len(line) and line[i - 1] != '.':
                i += 1
            argument = line[start:i].rstrip('.')
            if c == '«':
                try:
                    colour = (int(argument[1:], 16) if argument.startswith('$') else int(argument)) & 0xFF
                except ValueError:
                    pass
        else:
            if colour != 254:
                found.add('c%d' % colour)
            i += 1
    return found


def palette_css(issue):
    """zv.css's rule for every palette entry the background brings (all but 14 and 15, which
    the magazine leaves as the driver set them), from its colour table."""
    with open(os.path.join(issue, 'art', 'zv_alap6.gif'), 'rb') as f:
        table = f.read()[13:13 + 768]
    up = lambda v: ((v >> 2) << 2) | ((v >> 2) >> 4)
    return ['.c%d { color: #%02x%02x%02x; }' % (i, up(table[3 * i]), up(table[3 * i + 1]), up(table[3 * i + 2]))
            for i in range(256) if i not in (14, 15)]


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
        parsed = read_page(page)
        text = ''.join(parsed.pre)
        want = ''.join(visible(l) + '\n' for l in lines)
        if text != want:
            got, exp = text.split('\n'), want.split('\n')
            at = next((i for i, (a, b) in enumerate(zip(got, exp)) if a != b), min(len(got), len(exp)))
            fail('%s: line %d is %r, the article has %r' % (page, at + 1, got[at:at + 1], exp[at:at + 1]))
        for k, line in enumerate(lines):
            if parsed.colours[k] != colours(line):
                fail('%s: line %d is in %s, its markers say %s' % (page, k + 1, sorted(parsed.colours[k]), sorted(colours(line))))
        pages += 1
    pictures = [h for h in index.links if h and h.endswith('.png')]
    if len(pictures) != 15:
        fail('index.html links %d section pictures' % len(pictures))
    for png in pictures:
        with open(os.path.join(site, png), 'rb') as f:
            if f.read(8) != b'\x89PNG\r\n\x1a\n':
                fail(png + ' is not a PNG')
    with open(os.path.join(site, 'zv.css'), encoding='utf-8') as f:
        css = f.read().split('\n')
    for rule in palette_css(issue):
        if rule not in css:
            fail('zv.css has no rule ' + rule)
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
