// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { useContext, useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ui } from '../registry';
import { router } from '../router';
import { services, undoVersion } from '../services';
import { isDragExempt } from '../workspace/desktop';
import { reportChunkFailure } from './chunk';
import { confirm, type ConfirmAnswer } from './confirm';
import ConfirmHost from './ConfirmHost';
import { closeTop, layers } from './layers';
import SheetHost, { SheetDraft } from './SheetHost';
import { SheetFrame } from './SheetFrame';
import { closeSheet, currentSheet, openSheet, resetSheets } from './sheets';
import ToastHost from './ToastHost';
import { FloatingLayers } from './OverlayHosts';
import { resetToasts, toast, toasts } from './toasts';

let host: HTMLElement;
let stopRouter: () => void;

beforeEach(() => {
  history.replaceState(null, '', '#/notes');
  stopRouter = router.start();
  router.hash.value = location.hash;
  host = document.createElement('div');
  document.body.append(host);
});

afterEach(() => {
  render(null, host);
  host.remove();
  stopRouter();
  resetSheets();
  resetToasts();
  layers.value = [];
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const frames = () => act(() => new Promise((done) => setTimeout(done, 40)));

function key(target: Element, init: KeyboardEventInit) {
  target.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
}

describe('confirmation dialog', () => {
  it('never confirms by Enter or Ctrl+Enter while a required input is empty', async () => {
    render(<ConfirmHost />, host);
    let answer: ConfirmAnswer | undefined;
    await act(() => {
      void confirm({ title: 'Rename', input: { label: 'Name', required: true }, confirm: 'Rename' }).then((a) => (answer = a));
    });
    const dialog = host.querySelector('[role=alertdialog]')!;
    const input = dialog.querySelector('input')!;
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    expect(dialog.getAttribute('aria-labelledby')).toBe('confirm-title');
    await act(() => key(input, { key: 'Enter' }));
    await act(() => key(input, { key: 'Enter', ctrlKey: true }));
    await frames();
    expect(answer).toBeUndefined();
    expect((dialog.querySelector('button.primary') as HTMLButtonElement).disabled).toBe(true);
    await act(() => {
      input.value = 'Ann';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await act(() => key(input, { key: 'Enter' }));
    await frames();
    expect(answer).toEqual({ ok: true, value: 'Ann' });
  });

  it('a second request answers the first as cancelled, and Escape cancels through the layer stack', async () => {
    render(<ConfirmHost />, host);
    const first = confirm({ title: 'One', confirm: 'OK' });
    const second = confirm({ title: 'Two', confirm: 'OK' });
    expect(await first).toEqual({ ok: false });
    expect(layers.value).toHaveLength(1);
    closeTop();
    expect(await second).toEqual({ ok: false });
    expect(layers.value).toHaveLength(0);
  });
});

describe('sheets in the address', () => {
  it('sheet A then sheet B then close goes back to the address without a sheet in one step', async () => {
    const start = history.length;
    openSheet('todo', { id: 'a' });
    openSheet('event', { id: 'b', new: '1' });
    expect(history.length).toBe(start + 1);
    expect(currentSheet()?.raw).toBe('event/id=b;new=1');
    const back = vi.spyOn(router, 'back');
    closeSheet();
    expect(back).toHaveBeenCalledOnce();
  });

  it('a deep-linked sheet closes by removing the parameter in place', () => {
    router.go('#/notes?sheet=todo%2Fx', { replace: true });
    const back = vi.spyOn(router, 'back');
    closeSheet();
    expect(back).not.toHaveBeenCalled();
    expect(router.hash.value).toBe('#/notes');
  });

  it('a changed draft closed by Escape is offered back, and Undo restores its text', async () => {
    function Editor() {
      const draft = useContext(SheetDraft);
      const [text, setText] = useState(() => (draft.restored as string | undefined) ?? '');
      return (
        <div class="frame">
          <input
            value={text}
            onInput={(e) => {
              const value = (e.currentTarget as HTMLInputElement).value;
              setText(value);
              draft.setDirty(value !== '', () => value);
            }}
          />
        </div>
      );
    }
    if (!ui.sheets.has('test-draft')) ui.sheet('test-draft', async () => ({ default: Editor }));
    render(
      <>
        <SheetHost />
        <ToastHost />
      </>,
      host,
    );
    await act(() => openSheet('test-draft'));
    await frames();
    const input = host.querySelector('input')!;
    await act(() => {
      input.value = 'Call Ann about the trip';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await act(() => void closeTop());
    expect(currentSheet()).toBeUndefined();
    expect(toasts.value.map((t) => t.text)).toEqual(['Draft discarded']);
    await act(() => toasts.value[0]!.action!.run());
    await frames();
    expect(currentSheet()?.kind).toBe('test-draft');
    expect(host.querySelector('input')!.value).toBe('Call Ann about the trip');
  });

  it.each([
    ['a fixed title', undefined],
    ['a title edited in place', () => undefined],
  ])('a sheet with %s is a dialog named by its title', async (_name, onRename) => {
    function Titled() {
      return <SheetFrame title="Lunch with Ann" onRename={onRename} onClose={() => undefined} />;
    }
    ui.sheet('titled-test', async () => ({ default: Titled }));
    render(<SheetHost />, host);
    await act(() => openSheet('titled-test'));
    await frames();
    const dialog = host.querySelector('[role=dialog]')!;
    expect(document.getElementById(dialog.getAttribute('aria-labelledby')!)?.textContent).toBe('Lunch with Ann');
  });

  it('an unregistered kind shows the placeholder sheet', async () => {
    render(<SheetHost />, host);
    await act(() => openSheet('reminder-rule'));
    await frames();
    expect(host.querySelector('h2')?.textContent).toBe('Reminder rule');
    expect(host.textContent).toContain('This sheet arrives with its unit.');
  });
});

describe('toast undo', () => {
  it('is enabled only while its transaction is the top of the undo stack', async () => {
    let top = 'tx1';
    services.undo = { isTop: (tx) => tx === top, undo: vi.fn(), redo: vi.fn() };
    render(<ToastHost />, host);
    await act(() => void toast('Renamed Ann', { name: 'Ann', undoTx: 'tx1' }));
    const button = () => host.querySelector<HTMLButtonElement>('.toast-button')!;
    expect(button().disabled).toBe(false);
    expect(host.querySelector('.toast-name')?.textContent).toBe('Ann');
    await act(() => {
      top = 'tx2';
      undoVersion.value += 1;
    });
    expect(button().disabled).toBe(true);
  });
});

describe('toast region', () => {
  it('is in the page before the first toast, so screen readers announce that toast', async () => {
    render(<FloatingLayers />, host);
    const region = host.querySelector('[role=status][aria-live=polite]');
    expect(region).not.toBeNull();
    await act(() => void toast('Contact saved'));
    expect(host.querySelector('[role=status][aria-live=polite]')).toBe(region);
    expect(region?.textContent).toContain('Contact saved');
  });
});

describe('chunk-load recovery', () => {
  it('reloads once at a quiet moment without any request, and not again on the same entry', () => {
    vi.useFakeTimers();
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const reload = vi.fn();
    let writing = true;
    services.writing = () => writing;
    reportChunkFailure(reload);
    vi.advanceTimersByTime(4000);
    expect(reload).not.toHaveBeenCalled();
    writing = false;
    vi.advanceTimersByTime(2000);
    expect(reload).toHaveBeenCalledOnce();
    expect(fetchSpy).not.toHaveBeenCalled();
    expect((history.state as { chunkReload?: boolean }).chunkReload).toBe(true);
    reportChunkFailure(reload);
    vi.advanceTimersByTime(10_000);
    expect(reload).toHaveBeenCalledOnce();
    services.writing = () => false;
  });
});

describe('drag regions', () => {
  it.each([
    ['<button>x</button>', true],
    ['<a href="#">x</a>', true],
    ['<input>', true],
    ['<textarea></textarea>', true],
    ['<select></select>', true],
    ['<div contenteditable="true">x</div>', true],
    ['<div role="tablist"><span>x</span></div>', true],
    ['<div contenteditable="false">x</div>', false],
    ['<span>x</span>', false],
  ])('a press in %s is exempt: %s', (html, exempt) => {
    host.innerHTML = html;
    const target = host.querySelector('span') ?? host.firstElementChild;
    expect(isDragExempt(target)).toBe(exempt);
  });
});
