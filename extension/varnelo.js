// What the background and the popup share: the host's name, the requests and the one line that
// tells the person how to reach the program when it cannot be reached.
"use strict";

const extensionApi = globalThis.browser ?? globalThis.chrome;

const VarneloHost = {
  name: "org.varnelo.host",

  // Bit values of an entry's "contexts" as the host lists them.
  contextPage: 1,
  contextImage: 2,
  contextFormField: 4,
  contextLink: 32,

  addPageEntry: "Add bookmark to Varnelo",
  addLinkEntry: "Add link to Varnelo",

  // The browser cannot start the host at all: it is not installed or not registered.
  hostMissingLine:
    "Varnelo is not installed for this browser: install Varnelo, start it once (or run \"varnelo --register\"), then restart the browser.",
  // The host runs but the program neither runs nor could be started.
  programMissingLine: "Varnelo is not running and could not be started: start Varnelo, then try again.",

  // The line for a failed request or a failed connection, null when it did not fail.
  problemLine(answer, connectError) {
    if (connectError) return VarneloHost.hostMissingLine;
    if (!answer) return VarneloHost.hostMissingLine;
    if (answer.ok) return null;
    if (answer.code === "app-not-running") return VarneloHost.programMissingLine;
    return `Varnelo: ${answer.error || "the request failed."}`;
  },

  // Only these addresses are opened from a search result; anything else (javascript:, data:, ...) is not.
  isOpenableAddress(address) {
    try {
      return ["http:", "https:", "ftp:", "file:"].includes(new URL(address).protocol);
    } catch {
      return false;
    }
  },

  // One request through a one-off connection: the answer, or {ok: false, connectError: true}
  // when the browser could not start the host.
  async request(message) {
    try {
      const answer = await extensionApi.runtime.sendNativeMessage(VarneloHost.name, message);
      return answer ?? { ok: false, connectError: true };
    } catch (e) {
      return { ok: false, connectError: true, error: String(e && e.message ? e.message : e) };
    }
  },
};
