// The worker side of the page's picture decoder (the code's --pre-js): the page posts the
// decoder's wasm first, then {id, bytes} for each picture; each is answered {id, width,
// height, pixels} (RGBA8, top row first), or {id, failed: true}, in the order asked.
var waiting = [];
var ready = false;
Module.instantiateWasm = function (imports, done) {
  self.onmessage = function (event) {
    self.onmessage = function (e) {
      if (ready) decode(e.data);
      else waiting.push(e.data);
    };
    WebAssembly.instantiate(event.data.wasm, imports).then(function (r) {
      done(r.instance, r.module);
    }, function (error) {
      self.postMessage({broken: String(error)});
    });
  };
  return {};
};
Module.onRuntimeInitialized = function () {
  ready = true;
  waiting.splice(0).forEach(decode);
};
function decode(request) {
  var bytes = new Uint8Array(request.bytes);
  var input = _malloc(bytes.length);
  var out = _malloc(12);
  var handle = 0;
  try {
    if (!input || !out) throw new Error('no memory');
    HEAPU8.set(bytes, input);
    handle = _casebook_decode(input, bytes.length, out);
    if (!handle) throw new Error('does not decode');
    var width = HEAPU32[(out >> 2) + 1], height = HEAPU32[(out >> 2) + 2];
    var at = HEAPU32[out >> 2];
    var pixels = HEAPU8.slice(at, at + width * height * 4).buffer;
    self.postMessage({id: request.id, width: width, height: height, pixels: pixels}, [pixels]);
  } catch (e) {
    self.postMessage({id: request.id, failed: true});
  } finally {
    if (handle) _casebook_decode_free(handle);
    _free(input);
    _free(out);
  }
}
