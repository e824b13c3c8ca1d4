// The frame format of the printer link: what goes on the wire, what comes back, and damaged or
// partial frames.

#include "fiscal/enlacefiscal.h"

#include <gtest/gtest.h>

namespace {

TEST(CodecFiscal, TramaLiteralConSeparadorYSumaDeControl)
{
    TCodecTramas codec;
    // The expected literal is split after \x03 because a hex escape swallows the hex digits that
    // follow it, so 00D5 has to start a new literal.
    const QByteArray trama = codec.Codificar(0x21, { QStringLiteral("9"), QStringLiteral("Z") });
    // STX '!' '9' FS 'Z' ETX + sum(02 21 39 1C 5A 03) = 0x00D5
    EXPECT_EQ(trama,
        QByteArray("\x02!9\x1CZ\x03"
                   "00D5"));
}

TEST(CodecFiscal, IdaYVueltaConBytesDeControlYAcentos)
{
    TCodecTramas codec;
    // Several fields carry 02, 03 and 1C, the bytes the frame uses for its own structure; they
    // must come back as data. The empty field must survive as one field.
    const QList<QStringList> casos {
        { QString(QChar(0)) + QChar(1), QString(QChar(0)) + QChar(0) },
        { QString(QChar(0x0A)) + QChar(0x02), QString(QChar(2)) + QChar(3), QString(),
            QStringLiteral("Café ñandú") },
        { QString(QChar(0x80)), QStringLiteral("S"), QStringLiteral("T") },
        { QString(QChar(0x1B)) + QChar(0x1C) + QStringLiteral("x") },
        { QString() },
    };
    for (const QStringList &campos : casos) {
        // The bytes before the STX must be skipped, and the empty buffer afterwards shows that
        // noise and frame were both consumed.
        QByteArray buffer = QByteArray("ruido") + codec.Codificar(0x30, campos);
        TTramaFiscal t;
        ASSERT_EQ(codec.Decodificar(buffer, t), 1) << campos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(t.secuencia, 0x30);
        EXPECT_EQ(t.campos, campos);
        EXPECT_TRUE(buffer.isEmpty());
    }
}

TEST(CodecFiscal, TramaIncompletaEsperaYDaniadaSeDescarta)
{
    TCodecTramas codec;
    const QByteArray completa = codec.Codificar(0x22, { QStringLiteral("P") });
    TTramaFiscal t;
    // Two of the four checksum digits are missing, so the decoder returns 0 and leaves the buffer
    // whole for later bytes.
    QByteArray parcial = completa.left(completa.size() - 2);
    EXPECT_EQ(codec.Decodificar(parcial, t), 0);
    EXPECT_EQ(parcial.size(), completa.size() - 2);

    QByteArray daniada = completa;
    // Index 2 is the field's 'P', after STX and sequence.
    daniada[2] = 'Q';
    daniada += codec.Codificar(0x23, { QStringLiteral("E") });
    // Only the damaged frame is dropped, so the next call finds 0x23.
    EXPECT_EQ(codec.Decodificar(daniada, t), -1);
    ASSERT_EQ(codec.Decodificar(daniada, t), 1);
    EXPECT_EQ(t.secuencia, 0x23);
}

} // namespace
