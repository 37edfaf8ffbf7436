/** Views loaded on first use: nothing is shown until the module arrives; a failed load starts recovery. */
import type { ComponentType } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { reportChunkFailure } from '../overlays/chunk';

type Module<P> = { default: ComponentType<P> };

export function lazyView<P extends object>(load: () => Promise<Module<P>>): ComponentType<P> {
  let loaded: ComponentType<P> | undefined;
  let pending: Promise<void> | undefined;
  let failed = false;
  return function Lazy(props: P) {
    const [, bump] = useState(0);
    useEffect(() => {
      if (loaded || failed) return;
      pending ??= load().then(
        (m) => void (loaded = m.default),
        () => {
          failed = true;
          reportChunkFailure();
        },
      );
      let live = true;
      void pending.then(() => live && bump((n) => n + 1));
      return () => {
        live = false;
      };
    }, []);
    const View = loaded;
    return View ? <View {...props} /> : null;
  };
}
