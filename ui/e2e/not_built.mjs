// The commands the page wraps whose back end is not built yet, read at test
// time from the page contract's list, so a flow that needs one of them
// starts running by itself once the list no longer names it.
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const CONTRACT_TEST = resolve(dirname(fileURLToPath(import.meta.url)), '../src/api/command_contract.test.ts');

export function not_built_commands() {
  const text = readFileSync(CONTRACT_TEST, 'utf8');
  const list = text.match(/const NOT_BUILT_YET(?:: string\[\])? = \[([\s\S]*?)\];/);
  if (!list) throw new Error(`NOT_BUILT_YET not found in ${CONTRACT_TEST}`);
  const body = list[1].replace(/\/\/.*$/gm, '');
  return [...body.matchAll(/'([a-z_]+)'/g)].map((found) => found[1]);
}

// A test option: skipped, with the reason, while any of `commands` is unbuilt.
export function needs(...commands) {
  const missing = commands.filter((command) => not_built_commands().includes(command));
  return missing.length > 0 ? { skip: `waits for the back end of ${missing.join(', ')}` } : {};
}
