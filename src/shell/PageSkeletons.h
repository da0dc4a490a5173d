#pragma once

class QWidget;

namespace jvane {

// The pages of the main window as the shell lays them out: their captions, frames and the
// controls the shell itself works with. The subsystems that own a page's behaviour fill its
// frames (found by name: "Frame_0", "TabPic1_2", ...).
void buildMainPage(QWidget *pic);      // pic_0: the read-outs
void buildOptionsPage(QWidget *pic);   // pic_2: tabOptions "Database" | "Comm. Setup"
void buildToolsPage(QWidget *pic);     // pic_3: vsTabTools "Video Options" | "Aspect Ratio" (video's) | "Comm. Setup"
void buildPresetsPage(QWidget *pic);   // pic_4
void buildHelpPage(QWidget *pic);      // pic_6: picture, Tech. Support panel, versions
void buildVideoInPage(QWidget *pic);   // pic_8: the video settings' Video IN page
void buildVideoOutPage(QWidget *pic);  // pic_9: the standard pages' Video OUT page
void buildFilterPage(QWidget *pic);    // pic_10, pic_11: the video settings' filter pages
void buildFramingPage(QWidget *pic);   // pic_12: the Framing page, with the window's cmdCancel_0
void buildPanPage(QWidget *pic);       // pic_13
void buildMattesPage(QWidget *pic);    // pic_14
void buildZoomPage(QWidget *pic);      // pic_15

} // namespace jvane
