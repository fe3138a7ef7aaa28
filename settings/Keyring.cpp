#include "settings/Keyring.h"

#include <qt6keychain/keychain.h>
#include <string_view>

namespace {
QString Latin1(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The service is the label, which QtKeychain gives the item; the user ID as the key tells
// apart two logins whose labels read alike.
template <typename JobType> JobType* MakeJob(const KeptLogin& login, QObject* parent)
{
    auto* job = new JobType(Latin1(KeyringLabel(login)), parent);
    job->setKey(Latin1(login.user));
    job->setAutoDelete(true);
    return job;
}

KeyringAnswer AnswerOf(const QKeychain::Job& job)
{
    KeyringAnswer answer;
    switch (job.error()) {
    case QKeychain::NoError:
        answer.outcome = KeyringAnswer::Outcome::Done;
        break;
    case QKeychain::EntryNotFound:
        answer.outcome = KeyringAnswer::Outcome::NotFound;
        break;
    default:
        answer.outcome = KeyringAnswer::Outcome::Unavailable;
        answer.reason = job.errorString().toStdString();
        if (answer.reason.empty())
            answer.reason = "the keyring gave no reason";
        break;
    }
    return answer;
}

// The password's bytes as Latin-1 text, so that a plain ASCII password reads as typed in the
// keyring's own tool and every byte 0x00-0xFF comes back as it went.
SecretString PasswordOf(const QKeychain::ReadPasswordJob& job)
{
    const QString text = job.textData();
    SecretString password = SecretString::OfSize(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        password.Data()[i] = static_cast<char>(text.at(i).unicode() & 0xFF);
    return password;
}

template <typename JobType>
void Start(JobType* job, QObject* context, Keyring::Answer answer,
    std::function<void(JobType&, KeyringAnswer&)> fill = {})
{
    QObject::connect(job, &QKeychain::Job::finished, context,
        [job, answer = std::move(answer), fill = std::move(fill)](QKeychain::Job*) {
            KeyringAnswer result = AnswerOf(*job);
            if (fill && result.outcome == KeyringAnswer::Outcome::Done)
                fill(*job, result);
            answer(std::move(result));
        });
    job->start();
}
} // namespace

Keyring::Keyring(QObject* parent)
    : QObject(parent)
{ }

void Keyring::Read(const KeptLogin& login, Answer answer)
{
    Start<QKeychain::ReadPasswordJob>(MakeJob<QKeychain::ReadPasswordJob>(login, this), this,
        std::move(answer), [](QKeychain::ReadPasswordJob& job, KeyringAnswer& result) {
            result.password = PasswordOf(job);
        });
}

void Keyring::Write(const KeptLogin& login, const SecretString& password, Answer answer)
{
    auto* job = MakeJob<QKeychain::WritePasswordJob>(login, this);
    job->setTextData(Latin1(password.View()));
    Start(job, this, std::move(answer));
}

void Keyring::Remove(const KeptLogin& login, Answer answer)
{
    Start(MakeJob<QKeychain::DeletePasswordJob>(login, this), this, std::move(answer));
}
