// Runs before the headless tools start under Node: their environment is the real process's,
// so XDG_DATA_HOME, HOME and the rest mean what they mean to the native tools.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
