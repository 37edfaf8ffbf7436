// @vitest-environment happy-dom
import { render } from 'preact';
import { describe, expect, it, vi } from 'vitest';
import { parseBlocks } from './blocks';
import { renderBlocks } from './render';

function html(text: string, options: Parameters<typeof renderBlocks>[1] = {}): string {
  const root = document.createElement('div');
  render(<>{renderBlocks(parseBlocks(text), options)}</>, root);
  return root.innerHTML;
}

describe('Markdown read view', () => {
  it.each([
    ['heading with closing hashes', '## Plans ##', '<h2 id="h-plans">Plans</h2>'],
    ['levels 5 and 6 render as level 4', '###### Deep', '<h4 id="h-deep">Deep</h4>'],
    ['repeated heading ids', '# Notes\n# Notes\n# Notes', '<h1 id="h-notes">Notes</h1><h1 id="h-notes-2">Notes</h1><h1 id="h-notes-3">Notes</h1>'],
    ['accented heading slug', '# Čaša  vode!', '<h1 id="h-casa-vode">Čaša  vode!</h1>'],
    ['empty heading slug', '# !!!', '<h1 id="h-section">!!!</h1>'],
    ['paragraph lines joined, hard break after two spaces', 'one\ntwo  \nthree', '<p>one two<br>three</p>'],
    ['CR LF and CR count as line ends', 'a\r\n\r\nb\rc', '<p>a</p><p>b c</p>'],
    ['emphasis, strong, strike and code', '**b** *i* __s__ _e_ ~~x~~ `c`', '<p><strong>b</strong> <em>i</em> <strong>s</strong> <em>e</em> <del>x</del> <code>c</code></p>'],
    ['underscores inside words stay literal', 'snake_case_name', '<p>snake_case_name</p>'],
    ['markers followed by a space stay literal', 'a * b * c and ~single~', '<p>a * b * c and ~single~</p>'],
    ['escapes', '\\*not\\* \\# \\[x\\]', '<p>*not* # [x]</p>'],
    ['code span of two backticks with a spaced inner backtick', '`` a ` b ``', '<p><code>a ` b</code></p>'],
    ['fenced code kept verbatim', '~~~js\n<b>**x**</b>\n~~~', '<pre data-lang="js"><code>&lt;b&gt;**x**&lt;/b&gt;</code></pre>'],
    ['thematic break', '* * *', '<hr>'],
    ['quote parsed as blocks', '> # Q\n> text', '<blockquote><h1 id="h-q">Q</h1><p>text</p></blockquote>'],
    [
      'callout with title and warning style',
      '> [!warning] Mind\n> body',
      '<aside class="md-callout md-callout-warning" aria-label="Warning" data-kind="WARNING"><p class="md-callout-title"><strong>Warning</strong> Mind</p><p>body</p></aside>',
    ],
    [
      'unknown callout kind shows as written',
      '> [!idea]',
      '<aside class="md-callout" aria-label="IDEA" data-kind="IDEA"><p class="md-callout-title"><strong>IDEA</strong></p></aside>',
    ],
    [
      'table with alignment, escaped pipe, missing cell and numeric cell',
      '| a | b | c |\n|:--|:-:|--:|\n| x \\| y | 12 |',
      '<div class="md-table-wrap"><table><thead><tr><th style="text-align: left;">a</th><th style="text-align: center;">b</th><th style="text-align: right;">c</th></tr></thead><tbody><tr><td style="text-align: left;">x | y</td><td class="md-numeric" style="text-align: center;">12</td><td style="text-align: right;"></td></tr></tbody></table></div>',
    ],
    ['ordered list across one blank line keeps its start', '3. a\n\n4. b', '<ol start="3"><li>a</li><li>b</li></ol>'],
    ['continuation and nested list', '- a\nmore\n  - b', '<ul><li>a more<ul><li>b</li></ul></li></ul>'],
    ['bullet then numbered are two lists', '- a\n1. b', '<ul><li>a</li></ul><ol><li>b</li></ol>'],
    [
      'task items',
      '- [ ] open\n- [X] done',
      '<ul><li class="md-task" data-line="0"><input type="checkbox" aria-label="Toggle" disabled="">open</li><li class="md-task" data-line="1"><input type="checkbox" aria-label="Toggle" disabled="">done</li></ul>',
    ],
    ['a task line inside a quote gets no box', '> - [ ] quoted', '<blockquote><ul><li>[ ] quoted</li></ul></blockquote>'],
    [
      'a task line inside a callout gets no box',
      '> [!NOTE]\n> - [x] quoted',
      '<aside class="md-callout" aria-label="Note" data-kind="NOTE"><p class="md-callout-title"><strong>Note</strong></p><ul><li>[x] quoted</li></ul></aside>',
    ],
    ['raw HTML shows as text', '<script>alert(1)</script> <img src=x onerror=alert(2)>', '<p>&lt;script&gt;alert(1)&lt;/script&gt; &lt;img src=x onerror=alert(2)&gt;</p>'],
    ['internal link', '[Ana](#/notes/ana)', '<p><a href="#/notes/ana">Ana</a></p>'],
    [
      'external link with title',
      '[site](https://example.org "Home")',
      '<p><a href="https://example.org" title="Home" target="_blank" rel="noopener noreferrer">site</a></p>',
    ],
    ['mailto link', '[mail](mailto:a@b.c)', '<p><a href="mailto:a@b.c" target="_blank" rel="noopener noreferrer">mail</a></p>'],
    ['javascript address leaves the text only', '[click](javascript:alert(1))', '<p>[click](javascript:alert(1))</p>'],
    ['other schemes leave the text only', '[file](file:///etc/passwd) [d](data:text/html,x)', '<p>file d</p>'],
    ['image with an allowed address is a link labelled with its alt', '![](https://x.org/a.png)', '<p><a href="https://x.org/a.png" target="_blank" rel="noopener noreferrer">image</a></p>'],
    ['image with another address is its alt text', '![cat](ftp://x)', '<p>cat</p>'],
    [
      'bare address drops trailing punctuation',
      'see https://example.org/a?b=1.',
      '<p>see <a href="https://example.org/a?b=1" target="_blank" rel="noopener noreferrer">https://example.org/a?b=1</a>.</p>',
    ],
    ['address inside a word is text', 'xhttps://a.b', '<p>xhttps://a.b</p>'],
    [
      'wiki link, mention, tag and invoice',
      '[[Big Plan|plan]] @Ana-Maria- #Work 12/26',
      '<p><span class="md-ref" data-key="page:big plan">plan</span> <span class="md-ref" data-key="person:ana-maria">@ana-maria</span> <span class="md-ref" data-key="tag:work">#work</span> <span class="md-ref" data-key="invoice:12/2026">12/26</span></p>',
    ],
    ['mail addresses and fragments are no mentions or tags', 'a@b.c x#y &#z', '<p>a@b.c x#y &amp;#z</p>'],
  ])('%s', (_name, text, expected) => {
    expect(html(text)).toBe(expected);
  });

  it('hides a leading level-1 heading only when asked', () => {
    expect(html('# Title\nbody', { hideLeadingHeading: true })).toBe('<p>body</p>');
    expect(html('## Sub\nbody', { hideLeadingHeading: true })).toBe('<h2 id="h-sub">Sub</h2><p>body</p>');
  });

  it('opens external links through the host path and never navigates the view', () => {
    const openExternal = vi.fn();
    const root = document.createElement('div');
    render(<>{renderBlocks(parseBlocks('[x](https://example.org)'), { openExternal })}</>, root);
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    root.querySelector('a')!.dispatchEvent(click);
    expect(openExternal).toHaveBeenCalledWith('https://example.org');
    expect(click.defaultPrevented).toBe(true);
  });

  it('toggles a task by the line its item starts on', () => {
    const onToggleTask = vi.fn();
    const root = document.createElement('div');
    render(<>{renderBlocks(parseBlocks('intro\n\n- a\n  - [ ] nested'), { onToggleTask })}</>, root);
    const box = root.querySelector('input')!;
    box.click();
    expect(onToggleTask).toHaveBeenCalledWith(3);
  });
});
