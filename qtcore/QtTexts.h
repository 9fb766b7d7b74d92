#pragma once
// Qt's own texts (the command-line parser's messages, dialogs, buttons) in
// Japanese; the translator lives as long as the application object.
void LoadJapaneseQtTexts();

// Keeps Qt's own warnings (such as one about a missing XDG_RUNTIME_DIR) off
// standard error, where the command line writes only its own messages.
void SilenceQtMessages();
