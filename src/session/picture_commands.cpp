#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "document/file_io.h"
#include "drawing/redraw.h"
#include "export/output_formats.h"
#include "session/commands.h"

namespace zarn {

namespace {

// The picture as the window shows it, its painter flushed.
const QImage& ScreenPicture(Session& s) {
    s.Surface.Finish();
    return s.Surface.Image();
}

void ReportWriteFailure(Host& host, const std::string& path, const Status& failure) {
    host.ShowMessage("Zarn",
                     "Impossible de créer le fichier « " + path + " ».\n" + failure.Message(),
                     MessageIcon::Error);
}

}  // namespace

void RedrawMonochrome(Session& s, Host& host) {
    Redraw(s.Draw, s.Doc, true);
    host.Repaint();
}

void RedrawColour(Session& s, Host& host) {
    Redraw(s.Draw, s.Doc, false);
    host.Repaint();
}

void SaveScreenAs(Session& s, Host& host, const OutputFormat& format) {
    const std::string extension(format.Extension);
    const std::optional<std::string> chosen =
        host.AskSavePath(std::string(format.DialogFilter),
                         s.DocumentPath.empty() ? "" : WithExtension(s.DocumentPath, extension));
    if (!chosen) return;
    // Whatever extension was typed, the file is of the format chosen.
    s.DocumentPath = WithExtension(*chosen, extension);
    // The export draws through the session's state and puts its zoom back itself; the screen
    // is not redrawn.
    PictureOptions options;
    options.Draw = &s.Draw;
    if (const Status written = format.Write(s.Doc, options, s.DocumentPath); !written)
        ReportWriteFailure(host, s.DocumentPath, written);
}

void SaveScreenSvg(Session& s, Host& host) {
    SaveScreenAs(s, host, *FindOutputFormat(".svg"));
}

void CopyScreenToClipboard(Session& s) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(ScreenPicture(s));
}

void SaveScreenJpg(Session& s, Host& host) {
    const OutputFormat& jpeg = *FindOutputFormat(".jpg");
    const std::optional<std::string> chosen =
        host.AskSavePath(std::string(jpeg.DialogFilter), s.LastJpegName);
    if (!chosen) return;
    s.LastJpegName = *chosen;
    s.DocumentPath = WithExtension(*chosen, ".jpg");
    PictureOptions options;
    options.Picture = &ScreenPicture(s);
    if (const Status written = jpeg.Write(s.Doc, options, s.DocumentPath); !written)
        ReportWriteFailure(host, s.DocumentPath, written);
}

void SaveScreenEmf(Session& s, Host& host) {
    const OutputFormat& emf = *FindOutputFormat(".emf");
    const std::optional<std::string> chosen =
        host.AskSavePath(std::string(emf.DialogFilter),
                         s.DocumentPath.empty() ? "" : WithExtension(s.DocumentPath, ".EMF"));
    if (!chosen) return;
    s.DocumentPath = WithExtension(*chosen, ".EMF");
    // Recorded through a drawing state of its own, so the screen stays the session's canvas
    // whatever happens; the row adds the metafile's extra row to the surface's size.
    PictureOptions options;
    options.Zoom = s.Draw.ZoomFactor;
    options.Size = QSize(s.Surface.Width(), s.Surface.Height());
    options.SizeGiven = true;
    if (const Status written = emf.Write(s.Doc, options, s.DocumentPath); !written)
        ReportWriteFailure(host, s.DocumentPath, written);
}

std::optional<std::string> PrivatePictureFolder() {
#ifdef _WIN32
    // The user's local application data (%LOCALAPPDATA%), which the system keeps to its user.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) return std::nullopt;
    const QString folder = base + QStringLiteral("/Zarn");
    if (!QDir().mkpath(folder) || QFileInfo(folder).isSymLink() || !QFileInfo(folder).isDir())
        return std::nullopt;
    return PathText(folder);
#else
    // The runtime folder is the user's own by definition; below it, a folder of ours with
    // owner-only rights, so that nobody can put a link where the fixed name will be written.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) return std::nullopt;
    const QString folder = base + QStringLiteral("/zarn");
    if (!QDir().mkpath(folder) || QFileInfo(folder).isSymLink()) return std::nullopt;
    // Owned by whoever runs the program, which a file made in it now shows; someone else's
    // folder is left as it is, its rights untouched.
    {
        const QFileInfo info(folder);
        if (!info.isDir()) return std::nullopt;
        QTemporaryFile probe(folder + QStringLiteral("/sonde-XXXXXX"));
        if (!probe.open() || QFileInfo(probe.fileName()).ownerId() != info.ownerId())
            return std::nullopt;
    }
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return std::nullopt;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    if (QFileInfo(folder).permissions() & others) return std::nullopt;
    return PathText(folder);
#endif
}

void PrintScreenBmp(Session& s, Host& host) {
    const std::optional<std::string> folder = PrivatePictureFolder();
    if (!folder) {
        host.ShowMessage("Zarn",
                         "Impossible de préparer un dossier personnel pour l'image à imprimer.",
                         MessageIcon::Error);
        return;
    }
    s.DocumentPath = *folder + "/Temporaire.bmp";
    // The fixed name is written as a file of its own, never through a link left in its place.
    if (QFileInfo(PathName(s.DocumentPath)).isSymLink()) {
        ReportWriteFailure(
            host, s.DocumentPath,
            Status::Fail("Un lien symbolique occupe la place de l'image ; il n'est pas suivi"));
        return;
    }
    PictureOptions options;
    options.Picture = &ScreenPicture(s);
    if (const Status written = FindOutputFormat(".bmp")->Write(s.Doc, options, s.DocumentPath);
        !written) {
        ReportWriteFailure(host, s.DocumentPath, written);
        return;
    }
    // Without an application the picture would sit unseen in a folder nobody looks into.
    if (!host.OpenInImageEditor(s.DocumentPath))
        host.ShowMessage("Zarn",
                         "Aucune application n'a pu ouvrir l'image à imprimer.\nElle est "
                         "enregistrée dans le fichier :\n" +
                             s.DocumentPath,
                         MessageIcon::Warning);
}

}  // namespace zarn
