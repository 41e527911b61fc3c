// @vitest-environment node
// The page's command wrappers against the back end's command table: names,
// argument keys and kinds. The table comes from the build
// (build/release/tests/command-table.json, written by tarnwick-command-table;
// TARNWICK_COMMAND_TABLE names another dump).
import { mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';
import {
  type TableCommand,
  compare_contract,
  read_command_table,
  read_wrapper_calls,
} from '../test/command_contract';

// Commands the page already wraps whose back end is still to be written.
// Take a name off when its command lands in the table: the test fails until
// then, and fails for any other wrapper the table does not know.
const NOT_BUILT_YET: string[] = [];

const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));
const TABLE_DUMP =
  process.env.TARNWICK_COMMAND_TABLE ?? join(UI_DIR, '..', 'build', 'release', 'tests', 'command-table.json');

// The page's own sources: everything under src/ but the tests and their fakes.
function page_sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return name === 'test' ? [] : page_sources(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

function page_compiler_options(): ts.CompilerOptions {
  const config = ts.readConfigFile(join(UI_DIR, 'tsconfig.json'), ts.sys.readFile);
  return ts.parseJsonConfigFileContent(config.config, ts.sys, UI_DIR).options;
}

describe('the page and the back end', () => {
  it('agree on every command name, argument key and kind', () => {
    const table = read_command_table(TABLE_DUMP);
    const { calls, problems } = read_wrapper_calls(page_sources(join(UI_DIR, 'src')), page_compiler_options());
    expect([...problems, ...compare_contract(table, calls, NOT_BUILT_YET)]).toEqual([]);
  }, 60_000);
});

describe('the contract check', () => {
  const TABLE: TableCommand[] = [
    {
      name: 'get_game',
      args: [
        { key: 'platform', kind: 'Text', optional: false },
        { key: 'queue', kind: 'Integer', optional: true },
      ],
    },
  ];

  // Each case is one wrapper file; its expected problems without the file:line.
  const CASES: { name: string; source: string; not_built?: string[]; problems: string[] }[] = [
    {
      name: 'agrees',
      source: `export const f = (platform: string, queue: number | null) => {
        call_command('get_game', { platform, queue });
        call_command('get_game', { platform: 'euw1', queue: null });
        call_command('get_later', { anything: 1 });
        call_command('window/minimize');
      };`,
      not_built: ['get_later'],
      problems: [],
    },
    {
      name: 'renamed key',
      source: `export const f = (platform: string) => call_command('get_game', { platfrom: platform, queue: 1 });`,
      problems: [
        '`get_game` sends `platfrom`, which the back end does not read',
        '`get_game` does not send `platform`, which the back end reads',
      ],
    },
    {
      name: 'wrong kind, null for a required key',
      source: `export const f = (platform: number | null) => call_command('get_game', { platform, queue: 1 });`,
      problems: [
        '`get_game` sends `platform` as number; the back end reads Text',
        '`get_game` may send `platform` as null or leave it out; the back end requires it',
      ],
    },
    {
      name: 'argument object typed by an interface',
      source: `interface Input { platform?: string; queue: string[] }
        export const f = (input: Input) => call_command('get_game', input);`,
      problems: [
        '`get_game` may send `platform` as null or leave it out; the back end requires it',
        '`get_game` sends `queue` as string[]; the back end reads Integer',
      ],
    },
    {
      name: 'command missing from the table',
      source: `export const f = () => call_command('get_gmae', { platform: 'x', queue: 1 });`,
      problems: [
        "`get_gmae` is not in the back end's command table (a typo, or a command still to be built: then list it as not built yet)",
        '`get_game` is in the command table but no wrapper calls it',
      ],
    },
    {
      name: 'not-built list out of date',
      source: `export const f = () => call_command('get_game', { platform: 'x', queue: 1 });`,
      not_built: ['get_game', 'get_gone'],
      problems: [
        '`get_game` is in the command table now: take it off the not-built list',
        '`get_gone` is listed as not built yet but no wrapper calls it',
      ],
    },
    {
      name: 'name that is not a literal',
      source: `export const f = (name: string) => call_command(name);
        export const g = () => call_command('get_game', { platform: 'x', queue: 1 });`,
      problems: ['the command name is not a string literal, so it cannot be checked'],
    },
  ];

  // One program for every case: building one is the slow part.
  const dir = mkdtempSync(join(tmpdir(), 'tarnwick-contract-'));
  let found: ReturnType<typeof read_wrapper_calls>;
  try {
    writeFileSync(
      join(dir, 'bridge.ts'),
      'export declare function call_command<T>(command: string, args?: object): Promise<T>;\n',
    );
    const files = CASES.map((c, index) => {
      const file = join(dir, `case_${index}.ts`);
      writeFileSync(file, `import { call_command } from './bridge';\n${c.source}\n`);
      return file;
    });
    found = read_wrapper_calls(files, { strict: true, target: ts.ScriptTarget.ES2022, lib: ['lib.es2022.d.ts'], types: [] });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }

  it.each(CASES.map((c, index) => ({ ...c, index })))('$name', ({ index, not_built, problems }) => {
    const in_case = (where: string) => where.includes(`case_${index}.ts:`);
    const calls = found.calls.filter((call) => in_case(call.where));
    const reported = [
      ...found.problems.filter(in_case),
      ...compare_contract(TABLE, calls, not_built ?? []),
    ].map((text) => text.replace(/^\S+\.ts:\d+: /, ''));
    expect(reported).toEqual(problems);
  });
});
