list.m3u[playlist]
NumberOfEntries=3
File02=http://r.example/2
Title2=Two & <b>
File1=C:\m\one.mp3
Title3=orphan
  file3 = x.ogg
Title1=  
