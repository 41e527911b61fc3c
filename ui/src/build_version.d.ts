// Set by the page build (vite.config.ts): the program's version.
declare const __TARNWICK_VERSION__: string;
