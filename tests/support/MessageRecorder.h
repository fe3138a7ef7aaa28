#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/MessageBox.h"

// Answers message boxes from a queue (OK, or Yes for a question, when it runs dry) and
// keeps every request.
class MessageRecorder {
public:
    MessageRecorder()
    {
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            requests.push_back(request);
            if (answers.empty())
                return request.buttons == MsgButtons::Ok ? Answer::Ok : Answer::Yes;
            const Answer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~MessageRecorder() { SetMessageBoxAnswerer({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& request : requests)
            texts.push_back(request.text);
        return texts;
    }

    std::deque<Answer> answers;
    std::vector<MessageBoxRequest> requests;
};
