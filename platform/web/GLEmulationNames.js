// Names Emscripten's GL ES 1.x emulation assigns without declaring them (it declares them only
// for its closure build): a module is strict code, so the ES module build declares them here,
// outside the module's scope (--extern-pre-js). The list is library_glemu.js's.
// Being the module's, they are shared by its instances and hold the last instance's emulation:
// destroying an instance forgets them, so that it can be collected.
var _emscripten_glDrawArrays, _emscripten_glDrawElements, _emscripten_glActiveTexture,
    _emscripten_glEnable, _emscripten_glDisable, _emscripten_glTexEnvf, _emscripten_glTexEnvi,
    _emscripten_glTexEnvfv, _emscripten_glGetIntegerv, _emscripten_glIsEnabled,
    _emscripten_glGetBooleanv, _emscripten_glGetString, _emscripten_glCreateShader,
    _emscripten_glShaderSource, _emscripten_glCompileShader, _emscripten_glAttachShader,
    _emscripten_glDetachShader, _emscripten_glUseProgram, _emscripten_glDeleteProgram,
    _emscripten_glBindAttribLocation, _emscripten_glLinkProgram, _emscripten_glBindBuffer,
    _emscripten_glGetFloatv, _emscripten_glHint, _emscripten_glEnableVertexAttribArray,
    _emscripten_glDisableVertexAttribArray, _emscripten_glVertexAttribPointer, _glTexEnvf,
    _glTexEnvi, _glTexEnvfv, _glGetTexEnviv, _glGetTexEnvfv;
export function forgetGLEmulation() {
    _emscripten_glDrawArrays = _emscripten_glDrawElements = _emscripten_glActiveTexture =
        _emscripten_glEnable = _emscripten_glDisable = _emscripten_glTexEnvf =
        _emscripten_glTexEnvi = _emscripten_glTexEnvfv = _emscripten_glGetIntegerv =
        _emscripten_glIsEnabled = _emscripten_glGetBooleanv = _emscripten_glGetString =
        _emscripten_glCreateShader = _emscripten_glShaderSource = _emscripten_glCompileShader =
        _emscripten_glAttachShader = _emscripten_glDetachShader = _emscripten_glUseProgram =
        _emscripten_glDeleteProgram = _emscripten_glBindAttribLocation =
        _emscripten_glLinkProgram = _emscripten_glBindBuffer = _emscripten_glGetFloatv =
        _emscripten_glHint = _emscripten_glEnableVertexAttribArray =
        _emscripten_glDisableVertexAttribArray = _emscripten_glVertexAttribPointer = _glTexEnvf =
        _glTexEnvi = _glTexEnvfv = _glGetTexEnviv = _glGetTexEnvfv = undefined;
}
