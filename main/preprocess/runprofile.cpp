/*
 * Maps the numbered lines of an effects profile onto the members of a RunProfile. Reading finds
 * the file by name, takes its lines and hands them to the mapping, which touches no file itself. A
 * missing or unreadable file goes through the same mapping with no lines, so the caller gets a
 * usable profile in each of these cases and no error to handle.
 */
#include "main/preprocess/runprofile.h"

#include "main/effects/profilefiles.h"
#include "main/effects/rules/profileformat.h"
#include "main/state/module1.h"

#include <exception>

namespace skyloom::preprocess {

RunProfile runProfileFromLines(const QStringList& lines) {
    // Line numbers count from 1 as in the profile file, the list from 0. A number past the end
    // gives an empty text, so a profile with fewer lines is read without an index error.
    const auto line = [&](int number) {
        return number >= 1 && number <= lines.size() ? lines.at(number - 1) : QString();
    };
    const auto ticked = [&](int number) {
        return Module1::Bool(line(number));
    };
    // A colour takes three lines in a row from first, so colour(13) uses 13 to 15 and the next
    // member starts at 16. Keep that gap when changing numbers.
    const auto colour = [&](int first) {
        return effects::colourFromLines(line(first), line(first + 1), line(first + 2));
    };
    RunProfile p;
    p.rdoResizeNone = ticked(1);
    p.rdoResizeStretch = ticked(2);
    p.rdoResizeAspect = ticked(3);
    p.rdoResizeLarger = ticked(4);
    p.chkIgnoreResize = ticked(5);
    p.spnIgnoreResize = line(6);
    p.chkResizeMax = ticked(7);
    p.spnResizeMaxWidth = line(8);
    p.spnResizeMaxHeight = line(9);
    p.chkResizeTaskbar = ticked(10);
    p.cboPosition = line(11);
    p.rdoBackgroundPlain = ticked(12);
    p.colBackground = colour(13);
    p.rdoBackgroundAuto = ticked(16);
    p.rdoBackgroundGradient = ticked(17);
    p.rdoBackgroundImage = ticked(18);
    p.cboBackgroundImage = line(19);
    p.spnBackgroundRed = line(20);
    p.spnBackgroundGreen = line(21);
    p.spnBackgroundBlue = line(22);
    p.chkImageProcess = ticked(23);
    p.cboImageProcess = line(24);
    p.spnImageProcessRed = line(25);
    p.spnImageProcessGreen = line(26);
    p.spnImageProcessBlue = line(27);
    p.chkImageBorder = ticked(28);
    p.cboImageBorder = line(29);
    p.spnImageBorderRed = line(30);
    p.spnImageBorderGreen = line(31);
    p.spnImageBorderBlue = line(32);
    p.spnImageBorderSizeTop = line(33);
    p.spnImageBorderSizeBottom = line(34);
    p.spnImageBorderSizeLeft = line(35);
    p.spnImageBorderSizeRight = line(36);
    p.chkImageBorderRepos = ticked(37);
    p.chkDrawBorder = ticked(38);
    p.spnBorderSize = line(39);
    p.colBorder = colour(40);
    p.chkBorderLeftRight = ticked(43);
    p.chkBorderTopBottom = ticked(44);
    p.rdoResizeAspectFill = ticked(68);
    p.colBorderTint = colour(69);
    p.colBackTint = colour(72);
    p.colImageTint = colour(75);
    p.chkBorderRight = ticked(80);
    p.chkBorderBottom = ticked(81);
    return p;
}

RunProfile readRunProfile(const QString& name) {
    try {
        const fw::FolderItemPtr file = effects::profileFile(name);
        // profileFile may give no item for a name, so the pointer is tested before Exists is
        // asked.
        if (file && file->Exists()) {
            return runProfileFromLines(effects::readProfile(file));
        }
    } catch (const std::exception&) {
        // An unreadable profile renders as an empty one, as a missing one does.
    }
    // Mapping an empty list, rather than returning a fresh RunProfile, makes the colours come from
    // colourFromLines given empty texts, just as for an empty file, and not from the members'
    // initial values.
    return runProfileFromLines({});
}

} // namespace skyloom::preprocess
