#pragma once
// Automatic codes: a numbering rule per kind of object (articles, and companies of classes C, V,
// P, G and K) kept in Codificacion for the current entity, that proposes the next code to the
// quick-creation dialogs and moves on only once a record that used the proposal was saved.

#include <QString>
#include <QtGlobal>

// Kinds of object of the rules.
constexpr quint8 ObjetoArticulos = 1;
constexpr quint8 ObjetoClientes = 10;
constexpr quint8 ObjetoVendedores = 12;
constexpr quint8 ObjetoProveedores = 13;
constexpr quint8 ObjetoGarantes = 15;
constexpr quint8 ObjetoTitulares = 16;

// The kind of the rule of a company class; 0 for a class without one.
quint8 ObjetoCodificacionClaseEmpresa(QChar clase);

// The proposal for the kind and article set: the rule's prefix (upper case, "@CS" replaced by the
// current branch's code) and its next number, filled on the left with the fill character up to
// the total length when the rule says so. Empty without a rule (or for kind 0).
QString ArmarProximoCodigo(quint8 objeto, quint8 conjunto);
// The proposal in `codigo`; true when there is one. Never changes the rule.
bool ProximoCodigo(quint8 objeto, quint8 conjunto, QString &codigo);
// Moves the rule's counter on by one; nothing for kind 0. Server errors are thrown.
void AvanzarProximoCodigo(quint8 objeto, quint8 conjunto);
