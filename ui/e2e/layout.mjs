// Geometry checks for the browser flows: where things are drawn, read from
// the page, so that a layout fault fails a test and not only a screenshot.
import assert from 'node:assert/strict';

// Sub-pixel differences come from rounding, not from layout.
const SLACK = 0.5;

export const near = (a, b, what, slack = SLACK) =>
  assert.ok(Math.abs(a - b) <= slack, `${what}: ${a} and ${b} differ by more than ${slack} px`);

/** The bounding boxes of every element the locator finds, in document order. */
export const boxes = (locator) =>
  locator.evaluateAll((elements) =>
    elements.map((element) => {
      const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
      return { left, top, right, bottom, width, height, text: element.textContent.trim() };
    }),
  );

/**
 * Every panel title on the page with its distance from its panel's top edge:
 * the headings of `.panel-head` rows and those that open a panel.
 */
export const panel_titles = (page) =>
  page.locator('.panel > .panel-head > :is(h2, h3), .panel > :is(h2, h3):first-child').evaluateAll((headings) =>
    headings.map((heading) => {
      const panel = heading.closest('.panel').getBoundingClientRect();
      const own = heading.getBoundingClientRect();
      return { text: heading.textContent.trim(), top: own.top, offset: own.top - panel.top, size: getComputedStyle(heading).fontSize };
    }),
  );

/** Asserts that the named panel titles are all drawn alike: same size, same distance from their panel's top. */
export async function assert_titles_alike(page, names) {
  const titles = (await panel_titles(page)).filter((title) => names.some((name) => title.text.startsWith(name)));
  assert.deepEqual(titles.map((title) => names.find((name) => title.text.startsWith(name))).sort(), [...names].sort());
  for (const title of titles.slice(1)) {
    near(title.offset, titles[0].offset, `"${title.text}" and "${titles[0].text}" below their panel's top`);
    assert.equal(title.size, titles[0].size, `"${title.text}" and "${titles[0].text}" font size`);
  }
  return titles;
}

/** Asserts that two tables' header cells have the same left edges and widths. */
export async function assert_columns_match(first, second, what) {
  const [a, b] = [await boxes(first.locator('thead th')), await boxes(second.locator('thead th'))];
  assert.equal(a.length, b.length, `${what}: number of columns`);
  a.forEach((cell, n) => {
    near(cell.left, b[n].left, `${what}: left edge of column ${n + 1} (${cell.text} / ${b[n].text})`);
    near(cell.width, b[n].width, `${what}: width of column ${n + 1} (${cell.text} / ${b[n].text})`);
  });
}

/**
 * Asserts that in every column whose heading is marked `num`, the heading's
 * text and each cell's text end at the same x (the right edge of the text,
 * not of the cell).
 */
export async function assert_numbers_under_headings(table, what) {
  const misses = await table.evaluate((element) => {
    // The right edge of the cell's texts themselves, not of boxes around them.
    const text_right = (cell) => {
      const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
      const range = document.createRange();
      let right = -Infinity;
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (node.textContent.trim() === '') continue;
        range.selectNodeContents(node);
        for (const rect of range.getClientRects()) right = Math.max(right, rect.right);
      }
      return right;
    };
    // A row's cell at a column, counting spanned columns.
    const cell_at = (row, column) => {
      let at = 0;
      for (const cell of row.children) {
        if (at === column) return cell;
        at += cell.colSpan;
        if (at > column) return null;
      }
      return null;
    };
    const found = [];
    let checked = 0;
    let column = 0;
    for (const head of element.querySelectorAll('thead th')) {
      const own = column;
      column += head.colSpan;
      if (!head.classList.contains('num')) continue;
      const right = text_right(head);
      for (const row of element.querySelectorAll('tbody tr')) {
        const cell = cell_at(row, own);
        if (!cell || cell.colSpan > 1) continue;
        checked++;
        const cell_right = text_right(cell);
        if (Math.abs(cell_right - right) > 1) found.push(`${head.textContent.trim()}: "${cell.textContent.trim()}" ends at ${cell_right}, its heading at ${right}`);
      }
    }
    return { found, checked };
  });
  assert.ok(misses.checked > 0, `${what}: no number columns found`);
  assert.deepEqual(misses.found, [], `${what}: numbers not right-aligned under their headings`);
}

/** Asserts that the texts of every SVG chart in `scope` are drawn at least `least` px tall. */
export async function assert_chart_texts_at_least(scope, least, what) {
  const sizes = await scope.locator('svg.line-chart').evaluateAll((charts) =>
    charts.flatMap((chart) => {
      const drawn = chart.getBoundingClientRect();
      const view = chart.viewBox.baseVal;
      const scale = Math.min(drawn.width / view.width, drawn.height / view.height);
      return [...chart.querySelectorAll('text')].map((text) => ({
        text: text.textContent,
        px: parseFloat(getComputedStyle(text).fontSize) * scale,
      }));
    }),
  );
  assert.ok(sizes.length > 0, `${what}: no chart texts`);
  const small = sizes.filter((size) => size.px < least);
  assert.deepEqual(small, [], `${what}: chart texts under ${least} px`);
}
