// The contract between the page's command wrappers and the back end's
// command table: reads every call_command call from the page's sources with
// the TypeScript checker (command name, argument keys and their types) and
// compares them with the table the back end dumps as JSON.
import { existsSync, readFileSync } from 'node:fs';
import { relative } from 'node:path';
import ts from 'typescript';

// One argument as the back end's table lists it.
export interface TableArg {
  key: string;
  kind: string;
  optional: boolean;
}

export interface TableCommand {
  name: string;
  args: TableArg[];
}

// What the page sends for one argument: the shape of its TypeScript type and
// whether it may be null or absent.
export interface SentArg {
  shape: string;
  nullable: boolean;
}

export interface WrapperCall {
  command: string;
  where: string; // file:line, for the failure text
  args: Map<string, SentArg>;
}

// Host operations travel like commands but the window answers them; they are
// not in the command table.
const HOST_PREFIX = 'window/';

// The TypeScript shapes each argument kind of the table accepts.
const SHAPES_OF_KIND: Record<string, readonly string[]> = {
  Text: ['string'],
  Integer: ['number'],
  SmallInteger: ['number'],
  Boolean: ['boolean'],
  TextArray: ['string[]'],
  IntegerArray: ['number[]'],
  Record: ['object', 'object[]'],
  // Any JSON its check takes: a record, or the record's array form.
  Value: ['object', 'object[]', 'number[]', 'string[]'],
};

// Reads the table the back end wrote; fails with a text that says how to make
// it when it is missing, so the contract is never skipped silently.
export function read_command_table(path: string): TableCommand[] {
  if (!existsSync(path)) {
    throw new Error(
      `The back end's command table dump ${path} is missing: build the back end first ` +
        '(scripts/build release) or name the dump in TARNWICK_COMMAND_TABLE.',
    );
  }
  const table: unknown = JSON.parse(readFileSync(path, 'utf8'));
  if (!Array.isArray(table) || table.some((row) => typeof row?.name !== 'string' || !Array.isArray(row?.args))) {
    throw new Error(`${path} is not a command table dump.`);
  }
  return table as TableCommand[];
}

function shape_of(checker: ts.TypeChecker, type: ts.Type): string {
  if (type.flags & ts.TypeFlags.StringLike) return 'string';
  if (type.flags & ts.TypeFlags.NumberLike) return 'number';
  if (type.flags & ts.TypeFlags.BooleanLike) return 'boolean';
  if (checker.isArrayType(type)) {
    const [element] = checker.getTypeArguments(type as ts.TypeReference);
    return `${element ? sent_arg(checker, element).shape : 'unknown'}[]`;
  }
  if (type.flags & ts.TypeFlags.Object) return 'object';
  return checker.typeToString(type);
}

function sent_arg(checker: ts.TypeChecker, type: ts.Type): SentArg {
  const parts = type.isUnion() ? type.types : [type];
  const nullish = ts.TypeFlags.Null | ts.TypeFlags.Undefined | ts.TypeFlags.Void;
  const shapes = new Set(parts.filter((part) => !(part.flags & nullish)).map((part) => shape_of(checker, part)));
  return {
    shape: shapes.size === 0 ? 'null' : shapes.size === 1 ? [...shapes][0] : checker.typeToString(type),
    nullable: parts.some((part) => part.flags & nullish),
  };
}

// Every call_command call in `files` (the wrappers), with the keys and types
// of the argument object it sends. A name that is not a literal cannot be
// checked and is reported as a problem instead.
export function read_wrapper_calls(
  files: readonly string[],
  options: ts.CompilerOptions,
): { calls: WrapperCall[]; problems: string[] } {
  const program = ts.createProgram(files, { ...options, noEmit: true });
  const checker = program.getTypeChecker();
  const calls: WrapperCall[] = [];
  const problems: string[] = [];
  const wanted = new Set(files.map((file) => ts.sys.resolvePath(file)));

  for (const source of program.getSourceFiles()) {
    if (!wanted.has(ts.sys.resolvePath(source.fileName))) continue;
    const visit = (node: ts.Node): void => {
      if (ts.isCallExpression(node) && ts.isIdentifier(node.expression) && node.expression.text === 'call_command') {
        const { line } = source.getLineAndCharacterOfPosition(node.getStart());
        const where = `${relative(process.cwd(), source.fileName)}:${line + 1}`;
        const [name, argument] = node.arguments;
        if (!name || !ts.isStringLiteralLike(name)) {
          problems.push(`${where}: the command name is not a string literal, so it cannot be checked`);
        } else if (!name.text.startsWith(HOST_PREFIX)) {
          const args = new Map<string, SentArg>();
          if (argument) {
            const type = checker.getTypeAtLocation(argument);
            for (const property of checker.getPropertiesOfType(type)) {
              const sent = sent_arg(checker, checker.getTypeOfSymbolAtLocation(property, argument));
              if (property.flags & ts.SymbolFlags.Optional) sent.nullable = true;
              args.set(property.name, sent);
            }
          }
          calls.push({ command: name.text, where, args });
        }
      }
      ts.forEachChild(node, visit);
    };
    visit(source);
  }
  return { calls, problems };
}

// Every disagreement between the wrappers and the table, as one sentence
// each. `not_built` names the commands that have a wrapper but whose back
// end is still to be written; the list must be exactly those.
export function compare_contract(
  table: readonly TableCommand[],
  calls: readonly WrapperCall[],
  not_built: readonly string[],
): string[] {
  const problems: string[] = [];
  const rows = new Map(table.map((row) => [row.name, row]));
  const called = new Set(calls.map((call) => call.command));

  for (const call of calls) {
    const row = rows.get(call.command);
    if (!row) {
      if (!not_built.includes(call.command)) {
        problems.push(
          `${call.where}: \`${call.command}\` is not in the back end's command table ` +
            '(a typo, or a command still to be built: then list it as not built yet)',
        );
      }
      continue;
    }
    for (const [key, sent] of call.args) {
      const arg = row.args.find((candidate) => candidate.key === key);
      if (!arg) {
        problems.push(`${call.where}: \`${call.command}\` sends \`${key}\`, which the back end does not read`);
        continue;
      }
      const accepted = SHAPES_OF_KIND[arg.kind] ?? [];
      // A bare null says nothing about the kind; the nullable check covers it.
      if (sent.shape !== 'null' && !accepted.includes(sent.shape)) {
        problems.push(
          `${call.where}: \`${call.command}\` sends \`${key}\` as ${sent.shape}; the back end reads ${arg.kind}`,
        );
      }
      if (sent.nullable && !arg.optional) {
        problems.push(
          `${call.where}: \`${call.command}\` may send \`${key}\` as null or leave it out; the back end requires it`,
        );
      }
    }
    for (const arg of row.args) {
      if (!call.args.has(arg.key)) {
        problems.push(`${call.where}: \`${call.command}\` does not send \`${arg.key}\`, which the back end reads`);
      }
    }
  }
  for (const row of table) {
    if (!called.has(row.name)) problems.push(`\`${row.name}\` is in the command table but no wrapper calls it`);
  }
  for (const name of not_built) {
    if (rows.has(name)) problems.push(`\`${name}\` is in the command table now: take it off the not-built list`);
    else if (!called.has(name)) problems.push(`\`${name}\` is listed as not built yet but no wrapper calls it`);
  }
  return problems;
}
