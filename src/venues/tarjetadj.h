#pragma once

#include <QJsonObject>
#include <QString>

// The DJ's public card as the service keeps it: ten texts, under the same keys when read and when
// saved. An empty `foto` means the card shows the DJ's profile photo.
struct TarjetaDJ
{
    QString slug;
    QString foto;
    QString estilo;
    QString instagram;
    QString tiktok;
    QString facebook;
    QString soundcloud;
    QString web;
    // In international form, always with its leading "+" once read.
    QString whatsapp;
    QString contratar;

    // A key missing or not a text reads as empty.
    static TarjetaDJ fromJson(const QJsonObject& o);
    // The ten keys with the texts as held.
    QJsonObject dict() const;

    friend bool operator==(const TarjetaDJ&, const TarjetaDJ&) = default;
};
