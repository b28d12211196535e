// The browser build in headless Chromium, driven over the DevTools protocol as a phone would be:
// the page is served from 127.0.0.1, touch is emulated, PLAY is tapped with a real touch event,
// the store must open, level 0 must start, and after a reload the coins and a setting that were
// saved must still be there. Screenshots go to the folder given as the second argument. With
// --isolated (the threaded build) the page is served cross-origin isolated and must be so.
//
//   node --experimental-websocket tests/web/smoke.mjs build/web OUT_DIR [--isolated]
//
// Exit status 0 on success, 1 on a failed check (the reason on stderr).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { DevToolsBrowser, sleep } from "../../web/DevToolsBrowser.mjs";
import { serve } from "../../web/serve.mjs";

const args = process.argv.slice(2);
const isolated = args.includes("--isolated");
const [root = "build/web", shots = fs.mkdtempSync(path.join(os.tmpdir(), "bl-web-"))] =
  args.filter((a) => a !== "--isolated");
const kTimeoutMs = 240000;
fs.mkdirSync(shots, { recursive: true });

function fail(message) {
  console.error("web smoke: " + message);
  process.exit(1);
}
setTimeout(() => fail("timed out"), kTimeoutMs).unref();

const server = await serve(root, { isolated });
const base = `http://127.0.0.1:${server.address().port}/breachline.html`;
const browser = await DevToolsBrowser.launch({ width: 1280, height: 720 }).catch((e) => fail(e.message));
const send = (method, params) => browser.send(method, params);
await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

const evaluate = (expression) => browser.evaluate(expression);
const game = (line) => browser.game(line);
async function gameUntil(what, line, pattern, ms = 60000) {
  const end = Date.now() + ms;
  let last = "";
  while (Date.now() < end) {
    last = await game(line);
    if (pattern.test(last)) return last;
    await sleep(250);
  }
  fail(`${what}: '${line}' answered '${last}'`);
}
async function screenshot(name) {
  const { data } = await send("Page.captureScreenshot", { format: "png" });
  fs.writeFileSync(path.join(shots, name), Buffer.from(data, "base64"));
}
async function tap(x, y) {
  const points = [{ x, y, id: 1 }];
  await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
  await sleep(120);
  await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}
async function load(query) {
  if (!(await browser.load(base + query))) fail(`the game did not start (last page lines: ${browser.lastLines()})`);
}

// 1. The menu draws without any gate, and a finger on PLAY opens the store.
const started = Date.now();
await load("");
if (isolated && !(await evaluate("self.crossOriginIsolated === true"))) {
  fail("the threaded build's page is not cross-origin isolated");
}
await gameUntil("the main menu did not show", "get menu.panel", /firstMenu/);
console.log(`menu after ${((Date.now() - started) / 1000).toFixed(1)} s`);
await sleep(500);
await screenshot("menu.png");
const where = await gameUntil("no PLAY button", "ui where btnPlay", /^btnPlay \d+ \d+$/);
const [, x, y] = where.split(" ").map(Number);
await tap(x, y);
await gameUntil("tapping PLAY did not open the store", "get menu.panel", /weaponPannel/, 20000);
// The browser lets sound start only after a gesture; the tap must have started it.
if (!(await browser.until("Object.values(AL.contexts).some((c) => c && c.audioCtx.state === 'running')",
                          5000))) {
  fail("the sound did not start on the first tap");
}
if (!(await browser.until("document.fullscreenElement !== null", 5000))) {
  fail("the first tap did not ask for full screen");
}
await sleep(300);
await screenshot("store.png");

// 2. Saved values: coins and the sound volume, written through the game's own store.
await gameUntil("coins were not saved", "prefs set coins int 4321", /^coins = 4321$/);
await gameUntil("the volume was not saved", "prefs set SoundVolume float 0.25", /^SoundVolume = 0.25$/);
await sleep(1000);  // the browser store is written in the background after each commit

// 3. Level 0 in the phone layout.
await game("level 0");
await gameUntil("level 0 did not start", "get mission.state", /playing/, 90000);
await sleep(2000);
await screenshot("mission0.png");
const frames = await evaluate(
  "new Promise(ok => { let n = 0; const t0 = performance.now();" +
  " const f = () => (++n < 120 ? requestAnimationFrame(f) : ok((performance.now() - t0) / n));" +
  " requestAnimationFrame(f); })");
console.log(`mission 0 frame ${frames.toFixed(1)} ms`);

// 4. A reload keeps what was saved.
await load("");
await gameUntil("coins were lost over a reload", "prefs get coins", /^coins = 4321$/, 20000);
await gameUntil("the volume was lost over a reload", "prefs get SoundVolume", /^SoundVolume = 0\.25$/,
                20000);
await screenshot("reloaded.png");

// 5. Console scripts from the page address, as --cmd natively.
await load("?cmd=" + encodeURIComponent("prefs set coins int 77; prefs set GraphicSetting int 0"));
await gameUntil("?cmd did not run", "prefs get coins", /^coins = 77$/, 20000);

console.log(`web smoke: passed; screenshots in ${shots}`);
await browser.close();
server.close();
process.exit(0);
