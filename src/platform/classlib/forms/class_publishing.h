// Each class of the class library tells form data its name, factory and
// published properties with their stored-tests through a function defined
// beside the class. The class registry calls them all, parents first, on its
// first use; TComponent, the root of them all, it publishes itself.
#pragma once

void PublishControls(); // TControl, TWinControl
void PublishForm();
void PublishPanel();
void PublishLabel();
void PublishSpeedButton();
void PublishButton();
void PublishMemo();
void PublishEdit();
void PublishImage();
void PublishMainMenu(); // TMainMenu, TMenuItem
void PublishListBox();
void PublishComboBox();
void PublishCommonDialogs(); // TCommonDialog, TOpenDialog, TSaveDialog
