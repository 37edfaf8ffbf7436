import { resolve } from 'node:path';
import { defineConfig } from 'vite';

// The entry document lives in web/assets; everything it imports comes from web/.
export default defineConfig({
  root: resolve(import.meta.dirname, 'web/assets'),
  base: './',
  publicDir: false,
  esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  build: {
    outDir: resolve(import.meta.dirname, 'dist'),
    emptyOutDir: true,
    target: 'es2022',
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
  },
});
