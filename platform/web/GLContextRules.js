// Binding a texture name that is not in use creates a texture of that name, as OpenGL ES
// says. WebGL (through Emscripten) knows only the names it handed out itself, and hands them
// out from one counter for every kind of object; the program uses the fixed names 1 and 2.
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
});
