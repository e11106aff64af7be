// Bytes as base64, as the page carries its program and its files: the browser's own where it
// has it, else through atob and btoa. Put before the program's script in every program of the
// browser build, and into the page before the script that starts the program.
function smekhoskopFromBase64(text) {
    if (Uint8Array.fromBase64)
        return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let at = 0; at < binary.length; ++at)
        bytes[at] = binary.charCodeAt(at);
    return bytes;
}

function smekhoskopToBase64(bytes) {
    if (bytes.toBase64)
        return bytes.toBase64();
    let binary = "";
    for (let at = 0; at < bytes.length; at += 0x8000)
        binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    return btoa(binary);
}
