#pragma once
// The picture formats stored as bytes (cheques and their composition rows): JPEG or PNG only.

#include <QByteArray>

// Whether the bytes are a JPEG or PNG (magic number) that decodes as a picture.
bool EsImagenJpegOPng(const QByteArray &bytes);
