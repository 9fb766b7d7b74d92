#pragma once
// Qt's own texts (the command-line parser's messages, dialogs, buttons) in
// Japanese; the translator lives as long as the application object.
void LoadJapaneseQtTexts();
