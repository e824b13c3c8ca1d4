/*
 * Turns a string of digits into the characters of a bar-code font and back. The encoder clears its
 * output before it checks anything, so a refused input leaves an empty text and not the caller's
 * old one. The decoder undoes the pair mapping and hands back a check digit, if there was one, as
 * an ordinary last digit.
 */
#include "printing/codigobarras.h"

namespace {

constexpr char16_t Inicio = 201;
constexpr char16_t Fin = 202;

bool soloDigitos(const QString &t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

void CodificarI2de5(const QString &digitos, bool conDigitoVerificador, QString &texto)
{
    texto.clear();
    if (digitos.isEmpty() || !soloDigitos(digitos))
        return;
    // The check digit adds one to the count, so an odd input becomes whole pairs; the loop below
    // would drop an unpaired digit.
    if ((digitos.size() % 2 == 1) != conDigitoVerificador)
        return;
    QString d = digitos;
    if (conDigitoVerificador) {
        int suma = 0;
        for (qsizetype i = 0; i < d.size(); ++i)
            suma += d.at(i).digitValue() * (i % 2 == 0 ? 3 : 1);
        // For "123" the sum is 3 + 2 + 9 = 14, so 6 is added; the outer remainder turns a 10 into
        // 0.
        d += QChar(u'0' + (10 - suma % 10) % 10);
    }
    texto.reserve(d.size() / 2 + 2);
    texto += QChar(Inicio);
    for (qsizetype i = 0; i + 1 < d.size(); i += 2) {
        const int v = d.at(i).digitValue() * 10 + d.at(i + 1).digitValue();
        texto += QChar(char16_t(v <= 93 ? v + 33 : v + 101));
    }
    texto += QChar(Fin);
}

QString CodificarI2de5(const QString &digitos, bool conDigitoVerificador)
{
    QString t;
    CodificarI2de5(digitos, conDigitoVerificador, t);
    return t;
}

QString DecodificarI2de5(const QString &texto)
{
    if (texto.size() < 2 || texto.front() != QChar(Inicio) || texto.back() != QChar(Fin))
        return {};
    QString digitos;
    for (qsizetype i = 1; i + 1 < texto.size(); ++i) {
        const int c = texto.at(i).unicode();
        int v = -1;
        if (c >= 33 && c <= 126)
            v = c - 33;
        else if (c >= 195 && c <= 200)
            v = c - 101;
        // Codes from 127 to 194 belong to no pair, and one such character rejects the whole text.
        if (v < 0)
            return {};
        digitos += QChar(u'0' + v / 10);
        digitos += QChar(u'0' + v % 10);
    }
    return digitos;
}
