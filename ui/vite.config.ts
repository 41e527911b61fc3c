import { defineConfig } from 'vitest/config';

export default defineConfig({
  base: '/',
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
