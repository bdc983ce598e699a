/*
 * Carries one JetReply between two processes as a compact JSON object, with the patient as an
 * object nested inside it. The encoder and the decoder share nothing but the key names, so a key
 * changed on one side must be changed on the other, or its value silently decodes as a default.
 */
#include "practicedb/jetreply.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray JetReply_Encode(const JetReply &reply)
{
    const PatientRecord &p = reply.patient;
    const QJsonObject patient{
        {QStringLiteral("code"), p.code},
        {QStringLiteral("found"), p.found},
        {QStringLiteral("nom"), p.nom},
        {QStringLiteral("prenom"), p.prenom},
        {QStringLiteral("dateNaissance"), p.dateNaissance},
        {QStringLiteral("numeroSecuriteSocial"), p.numeroSecuriteSocial},
        {QStringLiteral("adresse"), p.adresse},
        {QStringLiteral("codePostal"), p.codePostal},
        {QStringLiteral("ville"), p.ville},
    };
    const QJsonObject object{
        {QStringLiteral("patientsOpen"), reply.patientsOpen},
        {QStringLiteral("failedWhat"), reply.failedWhat},
        {QStringLiteral("failedReason"), reply.failedReason},
        {QStringLiteral("patient"), patient},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Both checks on the shape come before the first write, so `reply` is unchanged when this returns
// false. Output cut short fails to parse and ends there.
bool JetReply_Decode(const QByteArray &bytes, JetReply *reply)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    if (!object.value(QStringLiteral("patient")).isObject())
        return false;
    // A missing key or a value of another type is no error: it reads as false, 0 or an empty text.
    // So {"patient":{}} is accepted and gives code 0 with `found` false.
    reply->patientsOpen = object.value(QStringLiteral("patientsOpen")).toBool();
    reply->failedWhat = object.value(QStringLiteral("failedWhat")).toString();
    reply->failedReason = object.value(QStringLiteral("failedReason")).toString();
    const QJsonObject patient = object.value(QStringLiteral("patient")).toObject();
    PatientRecord &p = reply->patient;
    p.code = patient.value(QStringLiteral("code")).toInt();
    p.found = patient.value(QStringLiteral("found")).toBool();
    p.nom = patient.value(QStringLiteral("nom")).toString();
    p.prenom = patient.value(QStringLiteral("prenom")).toString();
    p.dateNaissance = patient.value(QStringLiteral("dateNaissance")).toString();
    p.numeroSecuriteSocial = patient.value(QStringLiteral("numeroSecuriteSocial")).toString();
    p.adresse = patient.value(QStringLiteral("adresse")).toString();
    p.codePostal = patient.value(QStringLiteral("codePostal")).toString();
    p.ville = patient.value(QStringLiteral("ville")).toString();
    return true;
}
