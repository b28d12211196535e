// The browser build in headless Chromium, driven over the DevTools protocol as a phone would be:
// the page is served from 127.0.0.1, touch is emulated, PLAY is tapped with a real touch event,
// the store must open, level 0 must start, and after a reload the coins and a setting that were
// saved must still be there. Screenshots go to the folder given as the second argument.
//
//   node --experimental-websocket tests/web/smoke.mjs build/web OUT_DIR
//
// Exit status 0 on success, 1 on a failed check (the reason on stderr).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { serve } from "../../web/serve.mjs";

const [root = "build/web", shots = fs.mkdtempSync(path.join(os.tmpdir(), "bl-web-"))] =
  process.argv.slice(2);
const kTimeoutMs = 240000;
fs.mkdirSync(shots, { recursive: true });

function fail(message) {
  console.error("web smoke: " + message);
  process.exit(1);
}
setTimeout(() => fail("timed out"), kTimeoutMs).unref();

const server = await serve(root);
const base = `http://127.0.0.1:${server.address().port}/breachline.html`;

// Chromium with a fresh profile; the sandbox is off only when running as root.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bl-chromium-"));
const browserPath = process.env.CHROMIUM || "chromium";
const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--disable-quic", "--window-size=1280,720", "about:blank"];
if (process.getuid?.() === 0) flags.push("--no-sandbox");
const browser = spawn(browserPath, flags, { stdio: ["ignore", "ignore", "pipe"] });
browser.on("error", (e) => fail(`cannot start ${browserPath}: ${e.message}`));
const wsUrl = await new Promise((ok) => {
  let text = "";
  browser.stderr.on("data", (chunk) => {
    text += chunk;
    const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
    if (m) ok(m[1]);
  });
});

// A minimal DevTools client: one socket to the browser, commands to the page's session.
const socket = new WebSocket(wsUrl);
await new Promise((ok, bad) => { socket.onopen = ok; socket.onerror = bad; });
let nextId = 1;
const waiting = new Map();
const logs = [];
socket.onmessage = (event) => {
  const msg = JSON.parse(event.data);
  if (msg.id && waiting.has(msg.id)) {
    const { ok, bad } = waiting.get(msg.id);
    waiting.delete(msg.id);
    msg.error ? bad(new Error(msg.error.message)) : ok(msg.result);
  } else if (msg.method === "Runtime.consoleAPICalled") {
    logs.push(msg.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
  } else if (msg.method === "Runtime.exceptionThrown") {
    const d = msg.params.exceptionDetails;
    logs.push("exception: " + (d.exception?.description ?? d.text));
  } else if (msg.method === "Log.entryAdded") {
    logs.push(`${msg.params.entry.level}: ${msg.params.entry.text} ${msg.params.entry.url ?? ""}`);
  }
};
let sessionId;
function send(method, params = {}) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }));
  return new Promise((ok, bad) => waiting.set(id, { ok, bad }));
}
const { targetId } = await send("Target.createTarget", { url: "about:blank" });
({ sessionId } = await send("Target.attachToTarget", { targetId, flatten: true }));
await send("Runtime.enable");
await send("Page.enable");
await send("Log.enable");
await send("Emulation.setDeviceMetricsOverride",
           { width: 1280, height: 720, deviceScaleFactor: 1, mobile: true });
await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

async function evaluate(expression) {
  const r = await send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + ": " + expression);
  return r.result.value;
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
async function until(what, expression, ms = 90000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await evaluate(expression).catch(() => false)) return;
    await sleep(250);
  }
  fail(`${what} (last page lines: ${logs.slice(-8).join(" | ")})`);
}
const game = (line) => evaluate(`window.breachline(${JSON.stringify(line)})`);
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
  await send("Page.navigate", { url: base + query });
  await until("the game did not start", "window.breachlineReady === true");
}

// 1. The menu draws without any gate, and a finger on PLAY opens the store.
const started = Date.now();
await load("");
await gameUntil("the main menu did not show", "get menu.panel", /firstMenu/);
console.log(`menu after ${((Date.now() - started) / 1000).toFixed(1)} s`);
await sleep(500);
await screenshot("menu.png");
const where = await gameUntil("no PLAY button", "ui where btnPlay", /^btnPlay \d+ \d+$/);
const [, x, y] = where.split(" ").map(Number);
await tap(x, y);
await gameUntil("tapping PLAY did not open the store", "get menu.panel", /weaponPannel/, 20000);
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
const exited = new Promise((ok) => browser.once("exit", ok));
browser.kill();
await exited;
server.close();
fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
process.exit(0);
