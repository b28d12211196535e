// Debian's chromium, headless with SwiftShader's software GL, driven over the DevTools protocol
// with Node's own WebSocket (node --experimental-websocket): one page, its console lines kept,
// commands sent to that page's session. Used by the browser smoke test and the web benchmark.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

export class DevToolsBrowser {
  // Starts chromium with a fresh profile and opens one page of width x height CSS pixels.
  // extraFlags go on chromium's command line (the benchmark lifts the 60 Hz frame cap).
  static async launch({ width = 1280, height = 720, extraFlags = [] } = {}) {
    const b = new DevToolsBrowser();
    await b.start(width, height, extraFlags);
    return b;
  }

  constructor() {
    this.logs = [];       // the page's console lines, exceptions and log entries, in order
    this.nextId = 1;
    this.waiting = new Map();
    this.sessionId = undefined;
  }

  async start(width, height, extraFlags) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "bl-chromium-"));
    const browserPath = process.env.CHROMIUM || "chromium";
    // The sandbox is off only when running as root, where chromium refuses to start with it.
    const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--remote-debugging-port=0", `--user-data-dir=${this.profile}`, "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--disable-quic", `--window-size=${width},${height}`, ...extraFlags, "about:blank"];
    if (process.getuid?.() === 0) flags.push("--no-sandbox");
    this.process = spawn(browserPath, flags, { stdio: ["ignore", "ignore", "pipe"] });
    const wsUrl = await new Promise((ok, bad) => {
      this.process.on("error", (e) => bad(new Error(`cannot start ${browserPath}: ${e.message}`)));
      let text = "";
      this.process.stderr.on("data", (chunk) => {
        text += chunk;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (m) ok(m[1]);
      });
    });
    this.socket = new WebSocket(wsUrl);
    await new Promise((ok, bad) => { this.socket.onopen = ok; this.socket.onerror = bad; });
    this.socket.onmessage = (event) => this.receive(JSON.parse(event.data));
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    ({ sessionId: this.sessionId } = await this.send("Target.attachToTarget",
                                                     { targetId, flatten: true }));
    await this.send("Runtime.enable");
    await this.send("Page.enable");
    await this.send("Log.enable");
    await this.send("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor: 1, mobile: true });
  }

  receive(msg) {
    if (msg.id && this.waiting.has(msg.id)) {
      const { ok, bad } = this.waiting.get(msg.id);
      this.waiting.delete(msg.id);
      msg.error ? bad(new Error(msg.error.message)) : ok(msg.result);
    } else if (msg.method === "Runtime.consoleAPICalled") {
      this.logs.push(msg.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
    } else if (msg.method === "Runtime.exceptionThrown") {
      const d = msg.params.exceptionDetails;
      this.logs.push("exception: " + (d.exception?.description ?? d.text));
    } else if (msg.method === "Log.entryAdded") {
      const e = msg.params.entry;
      this.logs.push(`${e.level}: ${e.text} ${e.url ?? ""}`);
    }
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params,
                                      ...(this.sessionId ? { sessionId: this.sessionId } : {}) }));
    return new Promise((ok, bad) => this.waiting.set(id, { ok, bad }));
  }

  // The value of a page expression (promises awaited); throws when the expression does.
  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate",
                              { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + ": " + expression);
    return r.result.value;
  }

  // Waits until the page expression is true; false when `ms` pass first.
  async until(expression, ms) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (await this.evaluate(expression).catch(() => false)) return true;
      await sleep(250);
    }
    return false;
  }

  // One line of the game's console in the page (window.breachline), and what it printed.
  game(line) {
    return this.evaluate(`window.breachline(${JSON.stringify(line)})`);
  }

  // Opens the address and waits for the game to have started; false after `ms`.
  async load(url, ms = 90000) {
    await this.send("Page.navigate", { url });
    return this.until("window.breachlineReady === true", ms);
  }

  lastLines(n = 8) {
    return this.logs.slice(-n).join(" | ");
  }

  async close() {
    const exited = new Promise((ok) => this.process.once("exit", ok));
    this.process.kill();
    await exited;
    // Chromium's helper processes may still be writing into the profile for a moment.
    for (let attempt = 0; ; ++attempt) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (e) {
        if (attempt === 20) {
          console.warn(`could not remove the browser profile ${this.profile}: ${e.message}`);
          return;
        }
        await sleep(250);
      }
    }
  }
}
