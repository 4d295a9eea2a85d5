// validate_gltf.js NODE_MODULES FILE: runs the glTF validator on FILE and prints every issue it
// reports; exits 0 only when there are no errors and no warnings.
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require(path.join(process.argv[2], 'gltf-validator'));

const file = process.argv[3];
validator.validateBytes(new Uint8Array(fs.readFileSync(file)))
    .then((report) => {
        const issues = report.issues;
        for (const message of issues.messages)
            console.log(`${file}: ${message.severity} ${message.code} ${message.pointer || ''}: ${message.message}`);
        console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                    `${issues.numInfos} infos, ${issues.numHints} hints`);
        process.exit(issues.numErrors === 0 && issues.numWarnings === 0 ? 0 : 1);
    })
    .catch((error) => {
        console.log(`${file}: the validator failed: ${error}`);
        process.exit(1);
    });
