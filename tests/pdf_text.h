#pragma once
// A PDF's text as `pdftotext -layout` (poppler-utils) extracts it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLatin1Char>
#include <QProcess>
#include <QString>
#include <QStringList>

inline QByteArray PdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    return pdftotext.readAllStandardOutput();
}

// The PDF's pages, split at the form feeds between them.
inline QStringList PdfPages(const QString& path)
{
    QStringList pages = QString::fromUtf8(PdfText(path)).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}
