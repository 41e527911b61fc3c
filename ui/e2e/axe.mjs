// Runs axe-core on the page as it stands and fails on any serious or critical
// violation, naming the rule, the elements and what axe says about each.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

const AXE_SOURCE = readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const BLOCKING = new Set(['serious', 'critical']);

/**
 * @param {import('playwright-core').Page} page
 * @param {string} where  names the view in the failure message
 */
export async function assert_accessible(page, where) {
  // Evaluated through the debugging protocol, so the page's script policy
  // does not apply to the checker; it stays out of the page's own files.
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(await AXE_SOURCE);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((violation) => ({
      id: violation.id,
      impact: violation.impact,
      help: violation.help,
      nodes: violation.nodes.map((node) => `${node.target.join(' ')}: ${node.failureSummary?.replace(/\s+/g, ' ')}`),
    }));
  });
  const blocking = violations.filter((violation) => BLOCKING.has(violation.impact));
  assert.deepEqual(
    blocking.map((violation) => `${violation.id} (${violation.impact}): ${violation.help}\n  ${violation.nodes.join('\n  ')}`),
    [],
    `axe found serious or critical violations on ${where}`,
  );
}
