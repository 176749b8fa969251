// GL ES as the program expects it, over Emscripten's emulation. Binding a texture name that is
// not in use creates a texture of that name, as OpenGL ES says. WebGL (through Emscripten)
// knows only the names it handed out itself, and hands them out from one counter for every
// kind of object; the program uses the fixed names 1 and 2.
mergeInto(LibraryManager.library, {
  glBindTexture__deps: ['$GL'],
  glBindTexture: function(target, texture) {
    if (texture && !GL.textures[texture]) {
      var created = GLctx.createTexture();
      created.name = texture;
      GL.textures[texture] = created;
      // The counter must never hand out this name again.
      if (GL.counter <= texture) GL.counter = texture + 1;
    }
    GLctx.bindTexture(target, GL.textures[texture]);
  },
  // WebGL shades smoothly, which is GL ES's default and the only mode the program asks for;
  // the emulation's own version warns on every page load that it does nothing.
  glShadeModel: function(mode) {
    if (mode != 0x1D01 /* GL_SMOOTH */) err('glShadeModel: WebGL shades smoothly only');
  },
});
