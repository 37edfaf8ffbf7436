import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';

// The entry document's security policy would block the dev server's injected styles and its
// live-reload socket; it applies to built pages (served by the host) only.
const devServerWithoutPolicy: Plugin = {
  name: 'kesto-dev-server-without-policy',
  apply: 'serve',
  transformIndexHtml: (html) => html.replace(/<meta\s+http-equiv="Content-Security-Policy"[^>]*>\s*/, ''),
};

// The entry document lives in web/assets; everything it imports comes from web/.
export default defineConfig({
  root: resolve(import.meta.dirname, 'web/assets'),
  base: './',
  // Files served at fixed addresses (brand images) are copied as they are.
  publicDir: resolve(import.meta.dirname, 'web/assets/public'),
  plugins: [devServerWithoutPolicy],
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
