import { readFileSync } from 'node:fs';
import { defineConfig } from 'vitest/config';

// The program's version: the C++ build hands the page build its project
// version; elsewhere (the dev server, Vitest) package.json's, which a test
// of the C++ build keeps equal to it.
const version: string =
  process.env.TARNWICK_VERSION ?? JSON.parse(readFileSync(new URL('./package.json', import.meta.url), 'utf8')).version;

export default defineConfig({
  base: '/',
  define: { __TARNWICK_VERSION__: JSON.stringify(version) },
  // esbuild's own JSX transform: no React plugin needed for a production build.
  esbuild: { jsx: 'automatic' },
  // The development address the window's configuration records.
  server: { host: '127.0.0.1', port: 1420, strictPort: true },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The page's policy allows only its own files for fonts and scripts, so
    // nothing may be inlined as a data: address.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
  },
});
