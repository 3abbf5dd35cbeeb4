	radio.plsHTTP/1.0 200 OK
Content-Type: audio/x-scpls
File1=http://not.an.entry.invalid/

[playlist]
NumberOfEntries=2
File1=http://radio.example.invalid:8000/
Title1=Night Radio
File2=http://radio.example.invalid:8002/
Length2=-1
Version=2
