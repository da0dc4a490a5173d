/*
 * Opens the static QFileDialog pickers for paths and for URLs, appending each result to paths_ or
 * urls_.
 */
#include "storage/FilePicker.h"

namespace jvane {

void FilePicker::pick(QWidget *parent)
{
    // One filter limits the open and save pickers to files ending in .jvx. The directory pickers
    // take none.
    const QString filter = tr("Exchange files (*.jvx)");
    paths_ << QFileDialog::getOpenFileName(parent, tr("Import"), folder_, filter); // caught
    paths_ << QFileDialog::getOpenFileNames(parent, tr("Import"), folder_, filter); // caught
    paths_ << QFileDialog::getSaveFileName(parent, tr("Export"), folder_, filter); // caught
    paths_ << QFileDialog::getExistingDirectory(parent, tr("Folder"), folder_); // caught
    urls_ << QFileDialog::getOpenFileUrl(parent); // caught
    urls_ << QFileDialog::getOpenFileUrls(parent); // caught
    urls_ << QFileDialog::getSaveFileUrl(parent); // caught
    urls_ << QFileDialog::getExistingDirectoryUrl(parent); // caught
}

} // namespace jvane
