// serve.test.mjs: the server of ./web.sh (tools/webserve.py): each file with its type, gzip when
// the browser accepts it and plain when not, the page's port taken again at once after a restart
// with a connection left open, and the next port when another program holds it.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import {test} from 'node:test';
import zlib from 'node:zlib';

import {PAGE, SRC} from './helper.mjs';

// Starts the server on the folder from a port; resolves with the process and the port it took.
function server(port) {
  const p = spawn('python3', [path.join(SRC, 'tools/webserve.py'), PAGE, String(port)]);
  return new Promise((ok, fail) => {
    let out = '';
    p.stdout.on('data', (d) => {
      out += d;
      const m = /127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) ok({p, port: Number(m[1])});
    });
    p.on('exit', (code) => fail(new Error(`the server ended with ${code}: ${out}`)));
  });
}

// Stops the server and waits for its end.
const stop = (s) => new Promise((ok) => {
  s.p.removeAllListeners('exit');
  s.p.on('exit', ok);
  s.p.kill('SIGINT');
});

// A GET (or another method) of the file with or without gzip; its status, headers and body.
function get(port, file, gzip, agent, method = 'GET') {
  return new Promise((ok, fail) => {
    const headers = gzip ? {'Accept-Encoding': 'gzip, deflate'} : {};
    http.request({host: '127.0.0.1', port, path: '/' + file, headers, agent, method}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
    }).on('error', fail).end();
  });
}

// A free port to start from.
function freePort() {
  return new Promise((ok) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => ok(port));
    });
  });
}

test('every file with its type, compressed for a browser that accepts gzip', async () => {
  const s = await server(await freePort());
  try {
    const cases = [['zarn.wasm', 'application/wasm'], ['zarn.js', 'text/javascript; charset=utf-8'],
                   ['index.html', 'text/html; charset=utf-8'], ['page.js', 'text/javascript; charset=utf-8'],
                   ['controls.js', 'text/javascript; charset=utf-8'],
                   ['input.js', 'text/javascript; charset=utf-8'], ['', 'text/html; charset=utf-8']];
    for (const [file, type] of cases) {
      const want = fs.readFileSync(path.join(PAGE, file || 'index.html'));
      const z = await get(s.port, file, true);
      assert.equal(z.status, 200, file);
      assert.equal(z.headers['content-type'], type, file);
      assert.equal(z.headers['content-encoding'], 'gzip', file);
      assert.ok(z.body.length < want.length / 2, `${file}: ${z.body.length} of ${want.length} bytes`);
      assert.ok(zlib.gunzipSync(z.body).equals(want), `${file} unpacks to the file`);
      const plain = await get(s.port, file, false);
      assert.equal(plain.headers['content-encoding'], undefined);
      assert.equal(plain.headers['content-type'], type, file);
      assert.ok(plain.body.equals(want), `${file} plain`);
    }
    assert.equal((await get(s.port, 'nothing.js', true)).status, 404);
    // A HEAD gets the headers of the compressed file and no body; the connection it leaves
    // open serves the next file whole.
    const agent = new http.Agent({keepAlive: true, maxSockets: 1});
    try {
      const h = await get(s.port, 'zarn.js', true, agent, 'HEAD');
      assert.equal(h.headers['content-encoding'], 'gzip');
      assert.ok(Number(h.headers['content-length']) > 0);
      assert.equal(h.body.length, 0, 'a HEAD has no body');
      const z = await get(s.port, 'page.js', true, agent);
      assert.ok(zlib.gunzipSync(z.body).equals(fs.readFileSync(path.join(PAGE, 'page.js'))));
    } finally {
      agent.destroy();
    }
  } finally {
    await stop(s);
  }
});

test('a restart takes the same port at once; a port held by another program moves it on', async () => {
  const port = await freePort();
  let s = await server(port);
  assert.equal(s.port, port);
  // A connection the server closes first leaves its side of the port in TIME_WAIT.
  const agent = new http.Agent({keepAlive: true});
  await get(s.port, 'index.html', true, agent);
  await stop(s);
  agent.destroy();
  s = await server(port);
  try {
    assert.equal(s.port, port, 'the same port after a restart');
    const other = await server(port);
    try {
      assert.equal(other.port, port + 1, 'the next port while the first is held');
    } finally {
      await stop(other);
    }
  } finally {
    await stop(s);
  }
});
